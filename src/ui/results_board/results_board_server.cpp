#include "results_board/results_board_server.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include "results_board/board_page.h"

namespace runora {

// Accepts connections for the board: every socket passes the server's admission (the connection
// cap) before the HTTP layer sees it.
class BoardListener : public QTcpServer {
 public:
  BoardListener(ResultsBoardServer& board, QObject* parent) : QTcpServer(parent), board_(board) {}

 protected:
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    if (board_.admit(socket)) addPendingConnection(socket);
  }

 private:
  ResultsBoardServer& board_;
};

namespace {

using Status = QHttpServerResponder::StatusCode;

constexpr int kSweepIntervalMs = 1000;

const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");
const QByteArray kTextType = QByteArrayLiteral("text/plain; charset=utf-8");

// Answers with a whole body, or only the headers of it for HEAD.
void answer(QHttpServerResponder& responder, bool head, Status status, const QByteArray& type,
            const QByteArray& body) {
  responder.writeStatusLine(status);
  responder.writeHeaders({{"Content-Type", type},
                          {"Content-Length", QByteArray::number(body.size())},
                          {"Cache-Control", "no-store"},
                          {"X-Content-Type-Options", "nosniff"},
                          {"Access-Control-Allow-Origin", "*"}});
  if (type.startsWith("text/html")) {
    // The page is whole in itself: it may load nothing from anywhere, and talk only to this server.
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
                          "connect-src 'self'; img-src data:");
  }
  responder.writeBody(head ? QByteArray() : body);
}

}  // namespace

ResultsBoardServer::ResultsBoardServer(QObject* parent) : ResultsBoardServer(Limits{}, parent) {}

ResultsBoardServer::ResultsBoardServer(Limits limits, QObject* parent)
    : QAbstractHttpServer(parent), limits_(limits), page_(board_page_html()) {
  setObjectName(QStringLiteral("ResultsBoardServer"));
  sweep_timer_ = new QTimer(this);
  sweep_timer_->setInterval(kSweepIntervalMs);
  connect(sweep_timer_, &QTimer::timeout, this, [this] { sweep(); });
}

ResultsBoardServer::~ResultsBoardServer() { stop(); }

qint64 ResultsBoardServer::now_ms() const { return QDateTime::currentMSecsSinceEpoch(); }

bool ResultsBoardServer::start(const QHostAddress& address, quint16 port, QString* error) {
  stop();
  auto* listener = new BoardListener(*this, this);
  if (!listener->listen(address, port)) {
    if (error != nullptr) *error = listener->errorString();
    delete listener;
    return false;
  }
  listener_ = listener;
  bind(listener_);
  sweep_timer_->start();
  return true;
}

void ResultsBoardServer::stop() {
  sweep_timer_->stop();
  const auto open = connections_;
  connections_.clear();
  for (const Connection& c : open) {
    if (c.socket) c.socket->abort();
  }
  // The sockets are the listener's children: they go with it.
  delete listener_;
  listener_ = nullptr;
}

bool ResultsBoardServer::listening() const { return listener_ != nullptr && listener_->isListening(); }
quint16 ResultsBoardServer::port() const { return listening() ? listener_->serverPort() : 0; }
QHostAddress ResultsBoardServer::address() const { return listening() ? listener_->serverAddress() : QHostAddress(); }

int ResultsBoardServer::open_streams() const {
  int n = 0;
  for (const Connection& c : connections_) n += c.stream ? 1 : 0;
  return n;
}

bool ResultsBoardServer::admit(QTcpSocket* socket) {
  if (connections_.size() >= limits_.max_connections) {
    refuse_busy(socket);
    return false;
  }
  Connection c;
  c.socket = socket;
  c.last_activity_ms = now_ms();
  connections_.insert(socket, c);
  connect(socket, &QObject::destroyed, this, [this](QObject* gone) { connections_.remove(gone); });
  // A closed connection stops counting at once, not when the socket object is finally deleted.
  connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { connections_.remove(socket); });
  connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  // Connected before the HTTP layer connects its reader, so an oversized request is cut off
  // before any of it is parsed.
  connect(socket, &QIODevice::readyRead, this, [this, socket] { guard_request_size(socket); });
  return true;
}

void ResultsBoardServer::refuse_busy(QTcpSocket* socket) {
  socket->write("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Length: 25\r\nConnection: close\r\n\r\nToo many open connections");
  socket->disconnectFromHost();
  // What the client sends meanwhile is read and dropped; a client that never closes is cut off.
  connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
  connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(2000, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
}

void ResultsBoardServer::guard_request_size(QTcpSocket* socket) {
  auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  it->last_activity_ms = now_ms();
  // A stream's client has asked its one question; and no request of this board is this long.
  if (!it->stream && socket->bytesAvailable() <= limits_.max_request_bytes) return;
  // Nothing further of this connection reaches the HTTP layer.
  disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
  connections_.erase(it);
  socket->write("HTTP/1.1 413 Request Entity Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  socket->flush();
  socket->abort();
  socket->deleteLater();
}

bool ResultsBoardServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  auto it = connections_.find(socket);
  if (it != connections_.end()) it->last_activity_ms = now_ms();
  QHttpServerResponder responder = makeResponder(request, socket);
  const auto method = request.method();
  if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
    // Nothing can be changed over HTTP: every other method is refused whatever the path.
    const QByteArray body = QByteArrayLiteral("The results board is read-only: GET and HEAD only.\r\n");
    responder.writeStatusLine(Status::MethodNotAllowed);
    responder.writeHeaders({{"Allow", "GET, HEAD"},
                            {"Content-Type", kTextType},
                            {"Content-Length", QByteArray::number(body.size())},
                            {"Cache-Control", "no-store"}});
    responder.writeBody(body);
    return true;
  }
  const bool head = method == QHttpServerRequest::Method::Head;
  const QString path = request.url().path();
  if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
    answer(responder, head, Status::Ok, "text/html; charset=utf-8", page_);
  } else if (path == QLatin1String("/results.json")) {
    if (current_results_.isEmpty()) {
      answer(responder, head, Status::NotFound, kTextType, "No heat has been reviewed or finished yet.\r\n");
    } else {
      answer(responder, head, Status::Ok, kJsonType, current_results_);
    }
  } else if (path == QLatin1String("/events")) {
    if (head) {
      responder.writeStatusLine(Status::Ok);
      responder.writeHeaders({{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-store"}});
      responder.writeBody(QByteArray());
    } else {
      responder.writeStatusLine(Status::Ok);
      responder.writeHeaders({{"Content-Type", "text/event-stream"},
                              {"Cache-Control", "no-store"},
                              {"Access-Control-Allow-Origin", "*"}});
      // A stream has no length: it ends when either side closes the connection.
      QByteArray first = QByteArrayLiteral("retry: 3000\n\n");
      if (!current_results_.isEmpty()) first += "event: result\ndata: " + current_results_ + "\n\n";
      responder.writeBody(first);
      start_stream(request, socket);
    }
  } else {
    answer(responder, head, Status::NotFound, kTextType, "Not found.\r\n");
  }
  return true;
}

void ResultsBoardServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  QHttpServerResponder responder = makeResponder(request, socket);
  answer(responder, false, Status::NotFound, kTextType, "Not found.\r\n");
}

void ResultsBoardServer::start_stream(const QHttpServerRequest& /*request*/, QTcpSocket* socket) {
  auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  it->stream = true;
  it->last_activity_ms = now_ms();
}

void ResultsBoardServer::set_current_results(const QByteArray& compact_json) { current_results_ = compact_json; }

void ResultsBoardServer::send_to_stream(Connection& c, const QByteArray& bytes) {
  // The guarded pointer is read once: the socket cannot go away between these calls.
  QTcpSocket* const socket = c.socket.data();
  if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState) return;
  // A screen that stopped reading would make the program hold every result for it.
  if (socket->bytesToWrite() + bytes.size() > limits_.max_stream_backlog) {
    connections_.remove(socket);
    socket->abort();
    return;
  }
  socket->write(bytes);
}

void ResultsBoardServer::announce(const QByteArray& event_name, const QByteArray& compact_json) {
  const QByteArray frame = "event: " + event_name + "\ndata: " + compact_json + "\n\n";
  // abort() can end connections while we walk them: walk a copy of the handles.
  const auto open = connections_.values();
  for (Connection c : open) {
    if (c.stream) send_to_stream(c, frame);
  }
}

void ResultsBoardServer::sweep() {
  const qint64 now = now_ms();
  const bool ping = now - last_keep_alive_ms_ >= limits_.keep_alive_ms;
  if (ping) last_keep_alive_ms_ = now;
  const auto open = connections_.values();
  for (Connection c : open) {
    if (!c.socket) continue;
    if (c.stream) {
      if (ping) send_to_stream(c, QByteArrayLiteral(": keep-alive\n\n"));
    } else if (now - c.last_activity_ms >= limits_.idle_close_ms) {
      QTcpSocket* idle = c.socket;
      connections_.remove(idle);
      idle->abort();
    }
  }
}

}  // namespace runora
