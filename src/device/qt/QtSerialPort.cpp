#include "device/qt/QtSerialPort.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qrt {

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent) {
    // The bytes are handed over from an event of their own, not from inside readyRead: a handler
    // that waits with the event loop running (a question, a reset's digit wipe) would otherwise
    // hold readyRead, which Qt does not emit again while it is being emitted, and no byte would come
    // in until the wait ended.
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        if (readQueued_)
            return;
        readQueued_ = true;
        QMetaObject::invokeMethod(this, &QtSerialPort::ReadAvailable, Qt::QueuedConnection);
    });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::Failed);
}

QtSerialPort::~QtSerialPort() {
    sink_ = nullptr;
    Close();
}

bool QtSerialPort::Open(const std::string& path, int baud) {
    Close();
    lastError_.clear();
    lastFailure_ = OpenFailure::None;
    lastErrorCode_ = QSerialPort::NoError;
    if (path.empty()) {
        lastFailure_ = OpenFailure::Missing;
        return false;
    }
    port_.setPortName(QString::fromStdString(path));
    port_.setBaudRate(baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (lastError_.isEmpty())
            lastError_ = port_.errorString();
        // The error signal has usually cleared the port's error already; it kept the code.
        lastFailure_ =
            FailureOf(lastErrorCode_ != QSerialPort::NoError ? lastErrorCode_ : port_.error(), path);
        port_.clearError();
        return false;
    }
    // Whatever came in before the opening belongs to nobody (a reply to an earlier probe).
    port_.clear(QSerialPort::Input);
    // DTR on, as the device's interface expects; on a pty this fails and does no harm.
    port_.setDataTerminalReady(true);
    port_.clearError();
    open_ = true;
    return true;
}

OpenFailure QtSerialPort::FailureOf(QSerialPort::SerialPortError error, const std::string& path) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return OpenFailure::Missing;
    case QSerialPort::OpenError: // this object has it open already
        return OpenFailure::Busy;
    case QSerialPort::PermissionError:
#ifdef Q_OS_UNIX
        // Qt says PermissionError both for a device the user may not open and for one that another
        // program holds (EBUSY, its lock file): only the first is a matter of the user's groups.
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES)
            return OpenFailure::NoPermission;
#else
        (void)path; // Windows says "access denied" for a port another program has open
#endif
        return OpenFailure::Busy;
    default:
        return OpenFailure::Other;
    }
}

void QtSerialPort::Close() {
    open_ = false;
    if (port_.isOpen())
        port_.close();
}

bool QtSerialPort::IsOpen() const {
    return open_ && port_.isOpen();
}

bool QtSerialPort::Write(std::span<const std::uint8_t> bytes) {
    if (!IsOpen())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return false;
    port_.flush(); // start sending now rather than at the next turn of the event loop
    return true;
}

void QtSerialPort::ReadPending() {
    if (!IsOpen())
        return;
    // A zero wait reads what the descriptor holds right now and emits readyRead for it; bytes
    // already in QSerialPort's own buffer are handed over as well.
    port_.waitForReadyRead(0);
    ReadAvailable();
}

void QtSerialPort::ReadAvailable() {
    readQueued_ = false; // bytes arriving while these are handled queue a nested read
    // One byte at a time from the port's buffer: when the sink lets events run and more bytes come
    // in meanwhile, they join the same buffer behind the ones still waiting here, so the order holds.
    char c = 0;
    while (IsOpen() && port_.bytesAvailable() > 0 && port_.getChar(&c)) {
        if (sink_ == nullptr)
            continue;
        sink_->OnByte(static_cast<std::uint8_t>(c));
    }
}

void QtSerialPort::Failed(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError)
        return;
    lastErrorCode_ = error;
    lastError_ = port_.errorString();
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) {
        // Unsupported modem-line calls on a pty, timeouts and the like: nothing is lost.
        port_.clearError();
        return;
    }
    // Adapter pulled or the other end of a pty closed (the text of a ReadError is often misleading).
    const bool wasOpen = open_;
    Close();
    port_.clearError();
    if (wasOpen && sink_ != nullptr)
        sink_->OnPortLost();
}

} // namespace qrt
