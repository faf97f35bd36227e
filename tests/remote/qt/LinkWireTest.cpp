// The messages of the link protocol: what is taken, what is refused with which code, and that
// every message written reads back the same.

#include "remote/qt/LinkWire.h"

#include <gtest/gtest.h>

namespace qrt::link {
namespace {

struct RefusedCase {
    const char* line;
    const char* code;
};

// Every case is refused for one cause. Text that is not a single JSON object is kMalformed. An
// object whose op is missing, not a string, or not an exactly matching name is kUnknownOp:
// "CONNECT" shows the match is case-sensitive. A known op that lacks a required string field, or
// has one of the wrong type, is kBadMessage: a data value given as the number 12550 is refused
// just as a missing value is.
TEST(LinkWire, RefusedLinesGiveTheirCode) {
    const RefusedCase cases[] = {
        {"{nope", kMalformed},
        {"[1,2]", kMalformed},
        {"\"connect\"", kMalformed},
        {"{\"op\":\"connect\",\"topic\":\"x\"} trailing", kMalformed},
        {"\xff\xfe{}", kMalformed},
        {"{}", kUnknownOp},
        {"{\"op\":42}", kUnknownOp},
        {"{\"op\":\"subscribe\",\"item\":\"x\"}", kUnknownOp},
        {"{\"op\":\"CONNECT\",\"topic\":\"x\"}", kUnknownOp},
        {"{\"op\":\"connect\"}", kBadMessage},
        {"{\"op\":\"connect\",\"topic\":7}", kBadMessage},
        {"{\"op\":\"advise\",\"item\":null}", kBadMessage},
        {"{\"op\":\"data\",\"item\":\"x\"}", kBadMessage},
        {"{\"op\":\"data\",\"item\":\"x\",\"value\":12550}", kBadMessage},
        {"{\"op\":\"error\"}", kBadMessage},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(QByteArrayView(c.line));
        // A refusal carries no message at all, so a caller can test Msg alone and read Error only
        // then.
        EXPECT_FALSE(d.Msg) << c.line;
        ASSERT_NE(d.Error, nullptr) << c.line;
        EXPECT_STREQ(d.Error, c.code) << c.line;
    }
}

// The data value mixes a non-ASCII letter, a quote, a backslash, a newline, a tab and a control
// byte. Encode must escape all of them, and the newline above all, or the line count check below
// fails.
TEST(LinkWire, MessagesReadBackAsWritten) {
    Message connect;
    connect.Kind = Op::Connect;
    connect.Topic = QStringLiteral("source");
    Message data;
    data.Kind = Op::Data;
    data.Item = QStringLiteral("trans0");
    data.Value = QStringLiteral("Müller \"\\\n\t\x01");
    Message error;
    error.Kind = Op::Error;
    error.Code = QLatin1String(kNoItem);
    error.Item = QStringLiteral("trans99");
    for (const Message& m : {connect, data, error}) {
        const QByteArray line = Encode(m);
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1) << line.constData(); // one message, one line
        // The trailing newline is cut off first, because Decode is given a line without its
        // terminator.
        const Decoded d = Decode(QByteArrayView(line).chopped(1));
        ASSERT_TRUE(d.Msg) << line.constData();
        // All five fields are compared, so a field the message never set must also read back
        // empty.
        EXPECT_EQ(d.Msg->Kind, m.Kind);
        EXPECT_EQ(d.Msg->Topic, m.Topic);
        EXPECT_EQ(d.Msg->Item, m.Item);
        EXPECT_EQ(d.Msg->Value, m.Value);
        EXPECT_EQ(d.Msg->Code, m.Code);
    }
}

// Unknown keys, even one holding an array, neither refuse the line nor change the fields that are
// read.
TEST(LinkWire, ExtraFieldsAreIgnored) {
    const Decoded d = Decode(QByteArrayView("{\"op\":\"advise\",\"item\":\"trans13\",\"id\":5,\"x\":[1]}"));
    ASSERT_TRUE(d.Msg);
    EXPECT_EQ(d.Msg->Kind, Op::Advise);
    EXPECT_EQ(d.Msg->Item, QStringLiteral("trans13"));
}

TEST(LinkWire, ErrorLineCarriesTheItemOnlyWhenThereIsOne) {
    // The keys come out in alphabetical order (code, item, op). The item key is written only when
    // an item is passed, and the line ends in a newline as Encode's does.
    EXPECT_EQ(ErrorLine(kNoTopic), QByteArray("{\"code\":\"no-topic\",\"op\":\"error\"}\n"));
    EXPECT_EQ(ErrorLine(kNoItem, QStringLiteral("x")),
              QByteArray("{\"code\":\"no-item\",\"item\":\"x\",\"op\":\"error\"}\n"));
}

} // namespace
} // namespace qrt::link
