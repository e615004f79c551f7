// The board server on a free loopback port, asked by a real HTTP client (QNetworkAccessManager)
// and by raw sockets where the test needs to misbehave: answers and their headers, HEAD, 405 for
// everything else, the event stream, the connection cap under a burst, an oversized request, and
// clients that vanish mid-stream.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

#include "results_board/results_board_server.h"

namespace runora {
namespace {

// Runs the event loop until `done` or the time is up.
bool wait_for(const std::function<bool()>& done, int timeout_ms = 5000) {
  // Polls `done` and lets the event loop run up to 20 ms between checks, so sockets and replies
  // make progress. It returns true at once if `done` already holds, and false once more than
  // `timeout_ms` has passed.
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A finished reply copied out, so that the QNetworkReply can be released straight away.
struct Reply {
  int status = 0;
  QByteArray body;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  // Header names are stored lowercase by request(), so lowercasing the asked name makes lookups
  // ignore case.
  QByteArray header(const char* name) const { return headers.value(QByteArray(name).toLower()); }
  QHash<QByteArray, QByteArray> headers;
};

class BoardServer : public ::testing::Test {
 protected:
  // Every test starts on default limits. A test that needs others calls start() again, which
  // replaces the server.
  void SetUp() override { start(ResultsBoardServer::Limits{}); }

  void start(const ResultsBoardServer::Limits& limits) {
    server = std::make_unique<ResultsBoardServer>(limits, nullptr);
    QString error;
    // Port 0 lets the system pick a free port; port() then reports the one actually bound, which
    // must not be 0.
    ASSERT_TRUE(server->start(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    ASSERT_NE(server->port(), 0);
  }

  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server->port()).arg(path));
  }

  // HEAD goes through head(); every other verb goes through sendCustomRequest, so methods the
  // manager has no call for can still be sent.
  Reply request(const QByteArray& verb, const QString& path, const QByteArray& body = {}) {
    QNetworkRequest r(url(path));
    QNetworkReply* reply = verb == "HEAD" ? client.head(r) : client.sendCustomRequest(r, verb, body);
    // On timeout the reply is read anyway, so a hung request shows up as status 0 with an empty
    // body.
    EXPECT_TRUE(wait_for([&] { return reply->isFinished(); }));
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.error = reply->error();
    for (const auto& [name, value] : reply->rawHeaderPairs()) out.headers.insert(name.toLower(), value);
    // The reply belongs to the manager and is freed on a later turn of the event loop.
    reply->deleteLater();
    return out;
  }

  // A raw connection that sends `bytes` and collects whatever comes back.
  struct RawClient {
    // A bare TCP connection for requests an HTTP client would not send: malformed, oversized, or
    // never read.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    bool closed = false;
  };
  std::unique_ptr<RawClient> raw(quint16 port, const QByteArray& bytes) {
    auto c = std::make_unique<RawClient>();
    // The lambdas hold a plain pointer, which stays valid as long as the owning unique_ptr keeps
    // the RawClient alive.
    RawClient* p = c.get();
    QObject::connect(p->socket.get(), &QTcpSocket::readyRead, [p] { p->received += p->socket->readAll(); });
    QObject::connect(p->socket.get(), &QTcpSocket::disconnected, [p] { p->closed = true; });
    // A socket error counts as closed too, since the server may reset the connection instead of
    // closing it cleanly.
    QObject::connect(p->socket.get(), &QTcpSocket::errorOccurred, [p](QAbstractSocket::SocketError) { p->closed = true; });
    p->socket->connectToHost(QHostAddress::LocalHost, port);
    // Bytes written before the connection completes are buffered by the socket and sent once it is
    // connected.
    if (!bytes.isEmpty()) p->socket->write(bytes);
    return c;
  }

  QNetworkAccessManager client;
  std::unique_ptr<ResultsBoardServer> server;
};

const QByteArray kResult = R"({"format":"runora-heat-results","version":1,"results":[{"box":3,"finish_text":"29,87"}]})";

TEST_F(BoardServer, serves_the_page_the_current_result_and_head_without_a_body) {
  // Until a result is set, /results.json has nothing to serve and answers 404.
  const Reply none = request("GET", "/results.json");
  EXPECT_EQ(none.status, 404);

  server->set_current_results(kResult);
  const Reply json = request("GET", "/results.json");
  EXPECT_EQ(json.status, 200);
  EXPECT_EQ(json.body, kResult);
  EXPECT_EQ(json.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(json.header("Cache-Control"), "no-store");

  const Reply head = request("HEAD", "/results.json");
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.isEmpty());
  // HEAD carries no body but gives the length the GET body would have.
  EXPECT_EQ(head.header("Content-Length").toInt(), kResult.size());

  const Reply page = request("GET", "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(page.body.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(page.body.contains("new EventSource(\"/events\")"));
  // Self-contained: nothing is fetched from anywhere else, and the browser is told so.
  EXPECT_FALSE(page.body.contains("http://"));
  EXPECT_FALSE(page.body.contains("https://"));
  EXPECT_FALSE(page.body.contains("<link"));
  EXPECT_FALSE(page.body.contains("src="));
  // The policy header is expected to begin with a deny-all default.
  EXPECT_TRUE(page.header("Content-Security-Policy").startsWith("default-src 'none'"));

  EXPECT_EQ(request("GET", "/nothing-here").status, 404);
}

TEST_F(BoardServer, every_method_but_get_and_head_is_refused_with_405_and_changes_nothing) {
  server->set_current_results(kResult);
  // Each refused verb is tried on each of the three paths. POST and PUT also carry a body that
  // would replace the results if it were accepted.
  for (const QByteArray verb : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
    for (const QString& path : {QStringLiteral("/results.json"), QStringLiteral("/"), QStringLiteral("/events")}) {
      const Reply r = request(verb, path, verb == "POST" || verb == "PUT" ? QByteArray("{\"results\":[]}") : QByteArray());
      EXPECT_EQ(r.status, 405) << verb.constData() << " " << path.toStdString();
      EXPECT_EQ(r.header("Allow"), "GET, HEAD");
    }
  }
  // The result is unchanged after all the refused requests.
  EXPECT_EQ(request("GET", "/results.json").body, kResult);
}

TEST_F(BoardServer, a_stream_hears_the_current_result_first_then_every_announcement) {
  server->set_current_results(kResult);
  QNetworkRequest r(url(QStringLiteral("/events")));
  QNetworkReply* stream = client.get(r);
  QByteArray heard;
  QObject::connect(stream, &QNetworkReply::readyRead, [&] { heard += stream->readAll(); });
  // The first thing a new stream hears is the current result as a `result` event, ended by a blank
  // line.
  ASSERT_TRUE(wait_for([&] { return heard.contains("event: result\ndata: " + kResult + "\n\n"); })) << heard.constData();
  EXPECT_EQ(stream->rawHeader("Content-Type"), "text/event-stream");
  EXPECT_EQ(server->open_streams(), 1);

  server->announce("heat", R"({"state":"started"})");
  ASSERT_TRUE(wait_for([&] { return heard.contains("event: heat\ndata: {\"state\":\"started\"}\n\n"); }));
  // Aborting closes the client side; the server must notice and count the stream down to zero.
  stream->abort();
  stream->deleteLater();
  ASSERT_TRUE(wait_for([&] { return server->open_streams() == 0; }));
  // Nobody listens any more: announcing costs nothing and breaks nothing.
  server->announce("result", kResult);
  EXPECT_EQ(request("GET", "/results.json").status, 200);
}

TEST_F(BoardServer, the_connection_cap_holds_under_a_burst_and_frees_up_again) {
  ResultsBoardServer::Limits limits;
  limits.max_connections = 4;
  start(limits);
  server->set_current_results(kResult);
  // Four screens hold their streams open.
  std::vector<std::unique_ptr<RawClient>> screens;
  // Each raw client opens the event stream and keeps its socket open, so four of them fill a cap
  // of four.
  for (int i = 0; i < 4; ++i) screens.push_back(raw(server->port(), "GET /events HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_TRUE(wait_for([&] { return server->open_streams() == 4; }));

  // A burst of clients finds the board full: each is told so, none is served, the cap holds.
  std::vector<std::unique_ptr<RawClient>> burst;
  // Forty more clients arrive while the cap is full.
  for (int i = 0; i < 40; ++i) burst.push_back(raw(server->port(), "GET /results.json HTTP/1.1\r\nHost: x\r\n\r\n"));
  int max_open = 0;
  ASSERT_TRUE(wait_for([&] {
    // The peak is sampled only at each poll, so a short overshoot between polls would go unseen.
    max_open = std::max(max_open, server->open_connections());
    return std::all_of(burst.begin(), burst.end(), [](const auto& c) { return c->closed; });
  }));
  EXPECT_LE(max_open, 4);
  for (const auto& c : burst) {
    EXPECT_FALSE(c->received.contains("200 OK")) << c->received.constData();
    // A turned-away client may be closed with no bytes at all. Only clients that got an answer
    // must have a 503.
    if (!c->received.isEmpty()) {
      EXPECT_TRUE(c->received.startsWith("HTTP/1.1 503")) << c->received.constData();
    }
  }
  // At least one client in the burst must actually have been told 503.
  EXPECT_GT(std::count_if(burst.begin(), burst.end(), [](const auto& c) { return c->received.startsWith("HTTP/1.1 503"); }),
            0);
  // The screens were not disturbed; once they leave, the board serves again.
  for (const auto& s : screens) EXPECT_FALSE(s->closed);
  // Destroying the screens closes their sockets; the server must then count all connections down
  // to zero.
  screens.clear();
  ASSERT_TRUE(wait_for([&] { return server->open_connections() == 0; }));
  EXPECT_EQ(request("GET", "/results.json").status, 200);
}

TEST_F(BoardServer, an_oversized_request_is_cut_off_and_the_board_goes_on) {
  QByteArray huge = "GET /results.json HTTP/1.1\r\nHost: x\r\nX-Filler: ";
  // A 200 KiB header line makes the request far larger than a normal request.
  huge += QByteArray(200 * 1024, 'a');
  huge += "\r\n\r\n";
  auto c = raw(server->port(), huge);
  ASSERT_TRUE(wait_for([&] { return c->closed; }));
  EXPECT_FALSE(c->received.contains("200 OK"));
  ASSERT_TRUE(wait_for([&] { return server->open_connections() == 0; }));

  // The declared body is 10 000 000 bytes, but only 512 KiB follow. The connection must still be
  // closed, without waiting for the rest.
  QByteArray body_post = "POST /results.json HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n\r\n";
  body_post += QByteArray(512 * 1024, 'b');
  auto p = raw(server->port(), body_post);
  ASSERT_TRUE(wait_for([&] { return p->closed; }));
  EXPECT_FALSE(p->received.contains("200 OK"));
  // Setting a result afterwards shows the server still serves normally.
  server->set_current_results(kResult);
  EXPECT_EQ(request("GET", "/results.json").status, 200);
}

TEST_F(BoardServer, an_idle_connection_is_closed_and_a_stream_that_stops_reading_is_dropped) {
  ResultsBoardServer::Limits limits;
  limits.idle_close_ms = 300;
  limits.max_stream_backlog = 64 * 1024;
  start(limits);
  // No bytes are sent, so the connection stays idle until the 300 ms idle limit closes it; the
  // wait allows 4 s.
  auto idle = raw(server->port(), {});
  ASSERT_TRUE(wait_for([&] { return server->open_connections() == 1; }));
  ASSERT_TRUE(wait_for([&] { return idle->closed; }, 4000));

  // A stream whose client never reads: the unsent bytes pile up only to the backlog limit.
  auto stuck = raw(server->port(), "GET /events HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(wait_for([&] { return server->open_streams() == 1; }));
  // A 1-byte read buffer and no readyRead handler stop the client from draining the socket, so
  // unsent bytes pile up at the server.
  stuck->socket->setReadBufferSize(1);
  QObject::disconnect(stuck->socket.get(), &QTcpSocket::readyRead, nullptr, nullptr);
  const QByteArray big(16 * 1024, 'x');
  // Loopback socket buffers take a few megabytes before anything is left unsent.
  ASSERT_TRUE(wait_for([&] {
    // Each poll announces up to 64 results of 16 KiB each, stopping as soon as the stream is gone.
    // The stream must be dropped within 15 s once its unsent bytes pass the 64 KiB backlog.
    for (int i = 0; i < 64 && server->open_streams() > 0; ++i) server->announce("result", big);
    return server->open_streams() == 0;
  }, 15000));
}

}  // namespace
}  // namespace runora
