// runora-board-preview: the live results board for one recording, without the main window — to
// set up and check the track's screens before race day, and to look at the board page.
//   runora-board-preview FILE [--address A] [--port P]
// Serves FILE's result (with the box delay stored in it) until interrupted; a change of the
// recording's header is picked up within a second and announced.
#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>

#include <csignal>
#include <iostream>
#include <string>

#include "results_board/results_board_server.h"
#include "results_out/event_table.h"
#include "results_out/results_json.h"

namespace {

int usage(const std::string& message) {
  if (!message.empty()) std::cerr << "runora-board-preview: " << message << "\n";
  std::cerr << "usage: runora-board-preview FILE [--address A] [--port P]   (default 127.0.0.1:8470)\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return usage("no recording given");
  const std::string file = argv[1];
  QHostAddress address(QHostAddress::LocalHost);
  int port = 8470;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--address" && i + 1 < argc) {
      address = QHostAddress(QString::fromLocal8Bit(argv[++i]));
      if (address.isNull()) return usage("--address takes an IP address");
    } else if (a == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
      if (port < 0 || port > 65535) return usage("--port takes 0 (any free port) to 65535");
    } else {
      return usage("unknown or incomplete option \"" + a + "\"");
    }
  }

  runora::ResultsBoardServer board;
  QString error;
  if (!board.start(address, static_cast<quint16>(port), &error)) {
    std::cerr << "runora-board-preview: cannot listen: " << error.toStdString() << "\n";
    return 2;
  }
  QByteArray served;
  auto refresh = [&] {
    const runora::RecordingResult r = runora::read_recording_result(file);
    if (!r.result) {
      std::cerr << "runora-board-preview: " << file << ": " << r.problem << "\n";
      return;
    }
    const QByteArray json = QByteArray::fromStdString(heat_results_json(*r.result, runora::JsonLayout::Compact));
    if (json == served) return;
    served = json;
    board.set_current_results(json);
    board.announce("result", json);
  };
  refresh();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, refresh);
  poll.start(1000);
  std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
  std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
  std::cout << "serving http://" << board.address().toString().toStdString() << ":" << board.port() << "/" << std::endl;
  return app.exec();
}
