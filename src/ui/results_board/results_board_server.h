#pragma once
// The live results board: a read-only HTTP server for the track's screens, the tote and the
// website. GET and HEAD only ("/" the board page, "/results.json" the current heat, "/events" a
// Server-Sent Events stream of result changes and heat starts and finishes); every other method
// is answered 405 and nothing can be changed over HTTP.
//
// It runs on the window's thread without ever waiting there: sockets are read and written as
// the event loop delivers them, answers are bytes prepared in advance, and a client that reads
// too slowly, sends too much or holds a connection idle is dropped. Open connections are capped;
// one over the cap is answered 503 and closed.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QtHttpServer/QAbstractHttpServer>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace runora {

class BoardListener;

class ResultsBoardServer : public QAbstractHttpServer {
  Q_OBJECT
 public:
  struct Limits {
    int max_connections = 32;             // open connections, streams included
    qint64 max_request_bytes = 8 * 1024;  // one request line and its headers; GET and HEAD have no body
    int idle_close_ms = 15'000;           // a connection without a request in this time is closed
    int keep_alive_ms = 15'000;           // a comment line to every stream, so dead clients show
    qint64 max_stream_backlog = 256 * 1024;  // unsent bytes a stream may hold before it is dropped
  };

  explicit ResultsBoardServer(QObject* parent = nullptr);
  ResultsBoardServer(Limits limits, QObject* parent);
  ~ResultsBoardServer() override;

  // Starts listening; false with `error` set when the address cannot be used. Port 0 takes a free
  // port (tests); port() tells which.
  bool start(const QHostAddress& address, quint16 port, QString* error);
  void stop();
  bool listening() const;
  quint16 port() const;
  QHostAddress address() const;

  // The body of /results.json (empty: no heat yet, answered 404) and what a new stream hears first.
  void set_current_results(const QByteArray& compact_json);
  // Sends one event to every open stream: "event: <name>" and one data line (compact JSON).
  void announce(const QByteArray& event_name, const QByteArray& compact_json);

  int open_connections() const { return static_cast<int>(connections_.size()); }
  int open_streams() const;
  const Limits& limits() const { return limits_; }

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  friend class BoardListener;
  struct Connection {
    QPointer<QTcpSocket> socket;
    qint64 last_activity_ms = 0;
    bool stream = false;
  };

  // A new socket from the listener: admitted (the HTTP layer takes it) or refused with 503.
  bool admit(QTcpSocket* socket);
  void refuse_busy(QTcpSocket* socket);
  void guard_request_size(QTcpSocket* socket);
  void start_stream(const QHttpServerRequest& request, QTcpSocket* socket);
  void send_to_stream(Connection& c, const QByteArray& bytes);
  void sweep();
  qint64 now_ms() const;

  Limits limits_;
  BoardListener* listener_ = nullptr;
  QTimer* sweep_timer_ = nullptr;
  QHash<QObject*, Connection> connections_;
  QByteArray current_results_;
  QByteArray page_;
  qint64 last_keep_alive_ms_ = 0;
};

}  // namespace runora
