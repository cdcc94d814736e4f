/*
 * Carries execute requests between copies of the program over a Unix-domain socket in a private
 * per-user folder. A client (DdeExecute) sends "EXECUTE <length>\n" followed by that many UTF-8
 * bytes, then reads back one line: ACK, or NACK with a reason. DdeServer binds the socket itself
 * under a file lock, takes over a socket file left behind by a server that is gone, and hands each
 * accepted connection from the same user to a DdeConnection. The connection enforces header and
 * body limits and a timeout, passes the split lines to the execute handler, and answers once the
 * handler reports back. Every refusal goes through the server's Refuse, which escapes the reason
 * and reports it.
 */
#include "platform/Dde.h"

#include "platform/FileLock.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray ExecuteWord = "EXECUTE ";

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The announced length of a header line, or -1 when it is not "EXECUTE <decimal digits>".
qint64 AnnouncedLength(const QByteArray& header)
{
    if (!header.startsWith(ExecuteWord))
        return -1;
    const QByteArray digits = header.mid(ExecuteWord.size());
    // Nine digits at most keeps the length under a billion, so toLongLong cannot overflow.
    // Examples: "EXECUTE 12" gives 12, while "EXECUTE ", "EXECUTE -3" and "EXECUTE 1x" each give
    // -1.
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return -1;
    return digits.toLongLong();
}

bool FitsSocketAddress(const QByteArray& path)
{
    // Strictly less, so the zeroed address keeps a terminating NUL after the copied path.
    return path.size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

sockaddr_un SocketAddress(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// True when a server accepts connections at the path.
bool SomeoneListens(const QByteArray& path)
{
    // A socket file with no live server behind it refuses the connect, which tells a running
    // server from a file left behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_un address = SocketAddress(path);
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// A bound, listening socket at path, or -1 with errno set.
int BindAndListen(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = SocketAddress(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved because close may overwrite it, and ListenNow reads it to spot
        // EADDRINUSE.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Only the owner, whatever the umask; the folder keeps everyone else out already.
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

// One accepted connection: its request is read, checked and executed, then answered and closed.
class DdeConnection : public QObject {
public:
    DdeConnection(DdeServer* server, QLocalSocket* socket) : QObject(server), server_(server), socket_(socket)
    {
        // The socket is reparented so it dies with the connection; the count limits connections in
        // Accept and is taken back in the destructor.
        socket_->setParent(this);
        ++server_->connections_;
        connect(socket_, &QLocalSocket::readyRead, this, &DdeConnection::Read);
        connect(socket_, &QLocalSocket::disconnected, this, &DdeConnection::Gone);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // The whole request must arrive within requestTimeoutMs; dividing by 1000.0 shows it
            // in seconds, for example 5000 as "5 s".
            Refuse(QStringLiteral("request not complete within %1 s")
                       .arg(server_->options_.requestTimeoutMs / 1000.0));
        });
        timer_.start(server_->options_.requestTimeoutMs);
    }
    ~DdeConnection() override { --server_->connections_; }

private:
    void Read()
    {
        // Once refused or handed to the handler, any further bytes are ignored.
        if (finished_)
            return;
        buffer_ += socket_->readAll();
        if (expected_ < 0 && !ReadHeader())
            return;
        // After ReadHeader, buffer_ holds only body bytes. Example: "EXECUTE 3\nabcd" leaves 4
        // bytes against 3 announced, and the request is refused instead of cut short.
        if (buffer_.size() > expected_)
            return Refuse(QStringLiteral("more bytes than announced"));
        if (buffer_.size() < expected_)
            return;
        // The whole body is decoded in one call, and hasError catches any byte that is not UTF-8.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(buffer_);
        if (decoder.hasError())
            return Refuse(QStringLiteral("the text is not UTF-8"));
        finished_ = true;
        timer_.stop();
        // finished_ is set first so a disconnect during execution reports nothing. The QPointer
        // drops an answer that comes after the connection was deleted; an empty refusal means ACK.
        server_->execute_(DdeExecuteLines(text),
                          [self = QPointer<DdeConnection>(this)](const QString& refused) {
                              if (!self)
                                  return;
                              if (!refused.isEmpty())
                                  self->Refuse(refused);
                              else
                                  self->Answer("ACK\n");
                          });
    }

    // False while the header line is not complete or when it was refused.
    bool ReadHeader()
    {
        const qsizetype end = buffer_.indexOf('\n');
        // A header still without a newline is waited for while it is shorter than
        // DdeMaxHeaderBytes. A newline at or past that limit, or that many bytes with no newline,
        // refuses the request.
        if (end < 0 || end >= DdeMaxHeaderBytes) {
            if (end >= 0 || buffer_.size() >= DdeMaxHeaderBytes)
                Refuse(QStringLiteral("header longer than %1 bytes").arg(DdeMaxHeaderBytes));
            return false;
        }
        expected_ = AnnouncedLength(buffer_.left(end));
        if (expected_ < 0) {
            Refuse(QStringLiteral("malformed header"));
            return false;
        }
        if (expected_ > DdeMaxExecuteBytes) {
            Refuse(QStringLiteral("%1 bytes announced, more than %2").arg(expected_).arg(DdeMaxExecuteBytes));
            return false;
        }
        // Drops the header and its newline, so buffer_ is measured against expected_ as body
        // alone.
        buffer_.remove(0, end + 1);
        return true;
    }

    void Refuse(const QString& reason)
    {
        finished_ = true;
        timer_.stop();
        // The reply carries the escaped reason that the server's Refuse returns.
        Answer("NACK " + server_->Refuse(reason).toUtf8() + '\n');
    }

    void Answer(const QByteArray& reply)
    {
        socket_->write(reply);
        // If the socket is still closing, Gone deletes the connection when disconnected fires; it
        // is deleted here only when already unconnected.
        socket_->disconnectFromServer(); // after the reply has gone out
        if (socket_->state() == QLocalSocket::UnconnectedState)
            deleteLater();
    }

    void Gone()
    {
        // A client that leaves mid-request is reported. One that leaves without sending anything,
        // like the probe in SomeoneListens, is not.
        if (!finished_ && !buffer_.isEmpty())
            server_->Refuse(QStringLiteral("the client left before its request was complete"));
        finished_ = true;
        timer_.stop();
        deleteLater();
    }

    DdeServer* server_;
    QLocalSocket* socket_;
    QByteArray buffer_;
    qint64 expected_ = -1;
    bool finished_ = false;
    QTimer timer_;
};

QString DdeServiceName(const QString& executablePath)
{
    // The file name up to its first dot, so "editor.exe" gives "editor".
    return QFileInfo(executablePath).fileName().section(QLatin1Char('.'), 0, 0);
}

QString DdeSocketFolder()
{
    // A runtime folder is used only if it is absolute, a real directory (lstat, so a symlink
    // fails), owned by this user and closed to group and others; an unset variable fails the
    // leading-slash test.
    const auto usersOwn = [](const QString& folder) {
        struct stat status {};
        return folder.startsWith(QLatin1Char('/')) &&
               ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
               status.st_uid == ::getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    };
    for (const QString& runtime :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/%1").arg(::getuid())})
        if (usersOwn(runtime))
            return runtime + QStringLiteral("/sonvela");
    // This fallback is checked by MakePrivateFolder before any use.
    return QStringLiteral("/tmp/sonvela-%1").arg(::getuid());
}

QString DdeSocketPath(const QString& service, const QString& topic)
{
    return DdeSocketFolder() + QLatin1Char('/') + service + QLatin1Char('.') + topic;
}

QString MakePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // Created with owner-only rights; an existing folder is accepted here because the checks below
    // decide whether it is usable, and lstat makes a symlink at that path count as "not a folder".
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QStringLiteral("cannot create %1: %2").arg(folder, ErrnoText(errno));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return QStringLiteral("cannot inspect %1: %2").arg(folder, ErrnoText(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (status.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(folder);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("%1 is open to other users").arg(folder);
    // An empty string means the folder is usable; callers test isEmpty.
    return {};
}

long PeerUid(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the user of the process at the other end of the socket; -1 on failure
    // matches no allowed user.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return long(credentials.uid);
}

QStringList DdeExecuteLines(const QString& text)
{
    // Empty text gives no lines rather than one empty line. Otherwise "a\r\nb\n" gives "a", "b"
    // and a trailing "".
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

DdeServer::DdeServer(QString service, QString topic, ExecuteHandler execute, RefusalHandler refuse)
    : DdeServer(std::move(service), std::move(topic), std::move(execute), std::move(refuse),
                Options{::getuid()})
{
}

DdeServer::DdeServer(QString service, QString topic, ExecuteHandler execute, RefusalHandler refuse,
                     Options options)
    : service_(std::move(service)), topic_(std::move(topic)),
      execute_([execute = std::move(execute)](const QStringList& lines, const Answer& answer) {
          // A plain handler is wrapped so every connection takes the asynchronous path; its result
          // answers at once.
          answer(execute(lines));
      }),
      refuse_(std::move(refuse)), options_(options)
{
}

DdeServer::DdeServer(QString service, QString topic, AsyncExecuteHandler execute, RefusalHandler refuse)
    : service_(std::move(service)), topic_(std::move(topic)), execute_(std::move(execute)),
      refuse_(std::move(refuse)), options_{::getuid()}
{
}

DdeServer::~DdeServer()
{
    // The open connections count themselves off while this object is still whole.
    qDeleteAll(children());
    if (IsListening()) {
        server_->close();
        const QByteArray path = QFile::encodeName(socketPath_);
        struct stat status {};
        // The file is removed only if it is still the one this server bound (same device and
        // inode), so a socket another server has since made at the path is left alone.
        if (::lstat(path.constData(), &status) == 0 && status.st_dev == socketDevice_ &&
            status.st_ino == socketInode_)
            ::unlink(path.constData());
    }
    delete server_;
}

QString DdeServer::SocketPath() const
{
    return IsListening() ? socketPath_ : DdeSocketPath(service_, topic_);
}

bool DdeServer::IsListening() const
{
    return server_ && server_->isListening();
}

bool DdeServer::Listen(QString* error)
{
    if (IsListening())
        return true;
    bool answered = false;
    *error = ListenNow(answered);
    if (error->isEmpty())
        return true;
    // answered is true only when a live server holds the path; TakeOver then retries every
    // DdeTakeOverCheckMs, and UniqueConnection keeps repeated Listen calls from connecting it
    // twice.
    if (answered) {
        // A second copy of the program (run from another folder) serves once the first one goes, also
        // when a kill leaves its socket file: whether anyone answers decides, looked at now and then.
        *error += QStringLiteral("; this one serves once it goes");
        connect(&takeOver_, &QTimer::timeout, this, &DdeServer::TakeOver, Qt::UniqueConnection);
        takeOver_.start(DdeTakeOverCheckMs);
    }
    return false;
}

QString DdeServer::ListenNow(bool& answered)
{
    answered = false;
    const QString unsafe = MakePrivateFolder(DdeSocketFolder());
    if (!unsafe.isEmpty())
        return unsafe;
    const QString socketPath = DdeSocketPath(service_, topic_);
    const QByteArray path = QFile::encodeName(socketPath);
    if (!FitsSocketAddress(path))
        return QStringLiteral("the socket path %1 is too long").arg(socketPath);
    int fd = -1;
    int bindError = 0;
    {
        // Two servers that find the socket left behind at once never remove each other's new one.
        const FileLock lock(path + ".lock");
        fd = BindAndListen(path);
        // EADDRINUSE with nobody answering means a file left behind: it is removed under the lock
        // and bind is tried once more.
        if (fd < 0 && errno == EADDRINUSE) {
            if (SomeoneListens(path)) {
                answered = true;
                return QStringLiteral("another server answers at %1").arg(socketPath);
            }
            ::unlink(path.constData()); // left by a server that ended without removing it
            fd = BindAndListen(path);
        }
        // errno is taken while still inside the block, before the lock's release can change it.
        bindError = errno;
    }
    if (fd < 0)
        return QStringLiteral("cannot listen at %1: %2").arg(socketPath, ErrnoText(bindError));
    struct stat status {};
    ::lstat(path.constData(), &status);
    // A server left from an earlier failed attempt is replaced; the new one adopts the already
    // listening descriptor.
    delete server_;
    server_ = new QLocalServer;
    connect(server_, &QLocalServer::newConnection, this, &DdeServer::Accept);
    if (!server_->listen(fd)) {
        const QString failure =
            QStringLiteral("cannot listen at %1: %2").arg(socketPath, server_->errorString());
        ::unlink(path.constData());
        ::close(fd);
        return failure;
    }
    socketPath_ = socketPath;
    socketDevice_ = status.st_dev;
    socketInode_ = status.st_ino;
    // Success ends the takeover retries.
    takeOver_.stop();
    return {};
}

void DdeServer::TakeOver()
{
    bool answered = false;
    // The result is dropped: a failed try just waits for the next tick, and success stops the
    // timer in ListenNow.
    ListenNow(answered);
}

void DdeServer::Accept()
{
    // One newConnection signal may stand for several connections, so all pending ones are taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const long peer = PeerUid(socket->socketDescriptor());
        // Another user's connection is cut without reading or replying.
        if (peer != long(options_.allowedUser)) {
            Refuse(QStringLiteral("a connection of user %1").arg(peer));
            socket->abort();
            socket->deleteLater();
        } else if (connections_ >= DdeMaxConnections) {
            Refuse(QStringLiteral("more than %1 connections at once").arg(DdeMaxConnections));
            socket->abort();
            socket->deleteLater();
        } else {
            new DdeConnection(this, socket);
        }
    }
}

QString DdeServer::Refuse(const QString& reason) const
{
    // The reason goes into a single NACK line and to the refusal handler, so control characters in
    // it are escaped first.
    const QString line = EscapeControls(reason);
    if (refuse_)
        refuse_(line);
    return line;
}

DdeReply DdeExecute(const QString& service, const QString& topic, const QByteArray& text, int replyTimeoutMs)
{
    const QString unsafe = MakePrivateFolder(DdeSocketFolder());
    if (!unsafe.isEmpty())
        return {DdeResult::Unsafe, unsafe};
    QLocalSocket socket;
    socket.connectToServer(DdeSocketPath(service, topic));
    if (!socket.waitForConnected(1000))
        return {DdeResult::NoServer, socket.errorString()};
    // The client checks the server's user too, so text is never sent to another user's server.
    if (PeerUid(socket.socketDescriptor()) != long(::getuid()))
        return {DdeResult::Unsafe, QStringLiteral("the server runs as another user")};
    // The header announces the byte count of text, which the server checks against
    // AnnouncedLength.
    socket.write(ExecuteWord + QByteArray::number(text.size()) + '\n' + text);
    // A write timeout usually means the server has refused and closed the connection.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(replyTimeoutMs))
            return {DdeResult::Nack, QStringLiteral("the server stopped reading: ") + socket.errorString()};
    // Waits for a whole reply line or a disconnect; a timeout falls through to "no answer from the
    // server".
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState)
        if (!socket.waitForReadyRead(replyTimeoutMs))
            break;
    const QByteArray reply = socket.readLine().trimmed();
    if (reply == "ACK")
        return {DdeResult::Ack, {}};
    if (reply.startsWith("NACK "))
        return {DdeResult::Nack, QString::fromUtf8(reply.mid(5))};
    return {DdeResult::Nack, QStringLiteral("no answer from the server")};
}

} // namespace platform
