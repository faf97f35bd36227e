#pragma once
// The messages of the local link protocol: JSON Lines, one UTF-8 object per line.
//
//   {"op":"connect","topic":T}   -> {"op":"connected","topic":T} | {"op":"error","code":"no-topic"}
//   {"op":"request","item":I}    -> {"op":"data","item":I,"value":V} |
//   {"op":"error","code":"no-item","item":I}
//   {"op":"advise","item":I}     -> data with the current value at once, then at every write
//   {"op":"unadvise","item":I}   -> no reply
// Bad input gets {"op":"error","code":...} and the connection is closed. Fields beyond the ones a
// message needs are ignored.

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qrt::link {

enum class Op { Connect, Connected, Request, Data, Advise, Unadvise, Error };

struct Message {
    Op Kind = Op::Error;
    QString Topic; // connect, connected
    QString Item;  // request, data, advise, unadvise; error (optional)
    QString Value; // data
    QString Code;  // error
};

// Error codes.
inline constexpr char kNoTopic[] = "no-topic";
inline constexpr char kNoItem[] = "no-item";
inline constexpr char kLineTooLong[] = "line-too-long";
inline constexpr char kMalformed[] = "malformed";    // not JSON, or not an object
inline constexpr char kUnknownOp[] = "unknown-op";   // no op, or one this side does not take
inline constexpr char kBadMessage[] = "bad-message"; // a field missing or not a string
inline constexpr char kBusy[] = "busy";              // the server has all the partners it takes
inline constexpr char kTimeout[] = "timeout";        // no connect in time after the connection was made

struct Decoded {
    std::optional<Message> Msg;
    const char* Error = nullptr; // kMalformed, kUnknownOp or kBadMessage when Msg is empty
};

// One line (without its end).
Decoded Decode(QByteArrayView line);

// One line with its "\n".
QByteArray Encode(const Message& message);
QByteArray ErrorLine(const char* code, const QString& item = {});
QByteArray DataLine(const QString& item, const QString& value);

} // namespace qrt::link
