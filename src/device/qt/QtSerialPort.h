#pragma once
// SerialPort on QSerialPort. Opens any path (QSerialPortInfo never lists ptys), 8N1 without flow
// control: software flow control would swallow the bytes 17 and 19, which are ordinary data here.

#include <QObject>
#include <QSerialPort>
#include <QString>

#include "device/SerialPort.h"

namespace qrt {

class QtSerialPort final : public QObject, public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);
    ~QtSerialPort() override;

    bool Open(const std::string& path, int baud) override;
    OpenFailure LastOpenFailure() const override { return lastFailure_; }
    void Close() override;
    bool IsOpen() const override;
    bool Write(std::span<const std::uint8_t> bytes) override;
    void ReadPending() override;
    void SetSink(SerialSink* sink) override { sink_ = sink; }

    // The system's text for the last failure, for diagnostics only.
    QString LastErrorText() const { return lastError_; }

private:
    void ReadAvailable();
    void Failed(QSerialPort::SerialPortError error);
    static OpenFailure FailureOf(QSerialPort::SerialPortError error, const std::string& path);

    QSerialPort port_;
    SerialSink* sink_ = nullptr;
    bool open_ = false;
    bool readQueued_ = false;
    QString lastError_;
    QSerialPort::SerialPortError lastErrorCode_ = QSerialPort::NoError;
    OpenFailure lastFailure_ = OpenFailure::None;
};

} // namespace qrt
