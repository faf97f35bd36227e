/*
 * Converts between Message values and one-line JSON objects ending in a newline. Decode checks the
 * object, its "op" and the fields that op needs, and Encode writes exactly those fields. ErrorLine
 * and DataLine are shortcuts built on Encode.
 */
#include "remote/qt/LinkWire.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qrt::link {

namespace {

struct OpName {
    const char* Name;
    Op Kind;
};
// One table serves both directions; Decode compares names case-sensitively.
constexpr OpName kOps[] = {{"connect", Op::Connect}, {"connected", Op::Connected}, {"request", Op::Request},
                           {"data", Op::Data},       {"advise", Op::Advise},       {"unadvise", Op::Unadvise},
                           {"error", Op::Error}};

const char* NameOf(Op kind) {
    for (const auto& op : kOps)
        if (op.Kind == kind)
            return op.Name;
    // Only reached for a kind that is not in the table.
    return "error";
}

// A required string field; false when it is missing or not a string.
bool Take(const QJsonObject& object, const char* key, QString& out) {
    const auto value = object.value(QLatin1String(key));
    // A field present with another JSON type, a number for example, counts as missing.
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

Decoded Decode(QByteArrayView line) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    // Valid JSON that is an array or a scalar is also malformed here: only an object carries a
    // message.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return {std::nullopt, kMalformed};
    const QJsonObject object = doc.object();
    const auto opValue = object.value(QLatin1String("op"));
    // A missing or non-string op gets the same error as an unknown op name.
    if (!opValue.isString())
        return {std::nullopt, kUnknownOp};
    const QString opName = opValue.toString();
    const OpName* found = nullptr;
    // The names are distinct, so at most one entry matches.
    for (const auto& op : kOps)
        if (opName == QLatin1String(op.Name))
            found = &op;
    if (found == nullptr)
        return {std::nullopt, kUnknownOp};

    Message m;
    m.Kind = found->Kind;
    bool ok = true;
    switch (m.Kind) {
    case Op::Connect:
    case Op::Connected:
        ok = Take(object, "topic", m.Topic);
        break;
    case Op::Request:
    case Op::Advise:
    case Op::Unadvise:
        ok = Take(object, "item", m.Item);
        break;
    case Op::Data:
        // Fields not named for the op are ignored.
        ok = Take(object, "item", m.Item) && Take(object, "value", m.Value);
        break;
    case Op::Error:
        ok = Take(object, "code", m.Code);
        // The item of an error is optional, but when present it must be a string.
        if (ok && object.contains(QLatin1String("item")))
            ok = Take(object, "item", m.Item);
        break;
    }
    if (!ok)
        return {std::nullopt, kBadMessage};
    return {m, nullptr};
}

QByteArray Encode(const Message& m) {
    QJsonObject object;
    object.insert(QLatin1String("op"), QLatin1String(NameOf(m.Kind)));
    switch (m.Kind) {
    case Op::Connect:
    case Op::Connected:
        object.insert(QLatin1String("topic"), m.Topic);
        break;
    case Op::Request:
    case Op::Advise:
    case Op::Unadvise:
        object.insert(QLatin1String("item"), m.Item);
        break;
    case Op::Data:
        object.insert(QLatin1String("item"), m.Item);
        object.insert(QLatin1String("value"), m.Value);
        break;
    case Op::Error:
        object.insert(QLatin1String("code"), m.Code);
        // An empty item is left out, so decoding such a line gives an empty Item again.
        if (!m.Item.isEmpty())
            object.insert(QLatin1String("item"), m.Item);
        break;
    }
    // Compact JSON escapes newlines inside strings, so the appended '\n' is the only line end.
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line.append('\n');
    return line;
}

QByteArray ErrorLine(const char* code, const QString& item) {
    Message m;
    m.Kind = Op::Error;
    m.Code = QLatin1String(code);
    m.Item = item;
    return Encode(m);
}

QByteArray DataLine(const QString& item, const QString& value) {
    Message m;
    m.Kind = Op::Data;
    m.Item = item;
    m.Value = value;
    return Encode(m);
}

} // namespace qrt::link
