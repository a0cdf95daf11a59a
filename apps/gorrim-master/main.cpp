// gorrim-master: the master server. Hosts register their games with it (and refresh them),
// clients ask it for the games of one game type; see engine/net/MasterProtocol.h. Runs until
// SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/net/MasterDirectory.h"
#include "engine/net/UdpSocket.h"

#ifndef GORRIM_VERSION
#define GORRIM_VERSION "0.0.0"
#endif

using namespace gorrim;

namespace {
volatile std::sig_atomic_t gStop = 0;
extern "C" void OnStop(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"gorrim-master: the directory of hosted Gorrim games.", "gorrim-master"};
  int port = 23466;
  double expire = 30;
  bool version = false;
  std::string logLevel = "info";
  app.add_flag("--version", version, "Print the version and exit");
  app.add_option("--port", port, "UDP port to listen on (0 picks a free one)")->check(CLI::Range(0, 65535));
  app.add_option("--expire", expire, "Seconds after which a game its host stopped refreshing is dropped")
      ->check(CLI::Range(1.0, 86400.0));
  app.add_option("--log-level", logLevel, "Lowest level printed: debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "gorrim-master: " << e.what() << "\n";
    return 2;
  }
  if (version) {
    std::cout << "gorrim-master " << GORRIM_VERSION << "\n";
    return 0;
  }
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(logLevel, level);
  Log::SetConsoleLevel(level);
  Log log;

  net::UdpSocket socket;
  std::string error;
  if (!socket.Open(port, error)) {
    log.Error("gorrim-master: " + error);
    return 1;
  }
  net::MasterDirectory::Settings settings;
  settings.expireSeconds = expire;
  net::MasterDirectory directory(settings, [&log](const std::string& line) { log.Info(line); });
  log.Info("Master server listening on port " + std::to_string(socket.port()));
  // The probe port: hosts learn from it whether their NAT gives them another public port for
  // another destination.
  net::UdpSocket probe;
  if (socket.port() < 65535 && probe.Open(socket.port() + 1, error))
    log.Info("Public-address probe on port " + std::to_string(probe.port()));
  else
    log.Warning("gorrim-master: no public-address probe on port " + std::to_string(socket.port() + 1) +
                (socket.port() < 65535 ? " (" + error + ")" : " (past the last port)") +
                ": hosts behind NAT cannot tell whether introductions can reach them");

  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  const auto start = std::chrono::steady_clock::now();
  auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  double lastExpire = 0;
  std::vector<net::MasterDirectory::Datagram> out;
  std::string ip;
  int from = 0;
  std::vector<uint8_t> bytes;
  while (!gStop) {
    // Two sockets, each waited on in turn: an answer waits at most 25 ms longer.
    socket.Wait(probe.isOpen() ? 25 : 100);
    if (probe.isOpen()) probe.Wait(25);
    // A bounded batch per turn, so that the expiry below runs even under a flood.
    for (int i = 0; i < 4096 && socket.Receive(ip, from, bytes); ++i) {
      out.clear();
      directory.Receive(ip, from, bytes, now(), out);
      for (const auto& d : out) socket.SendTo(d.ip, d.port, d.bytes);
    }
    for (int i = 0; i < 4096 && probe.isOpen() && probe.Receive(ip, from, bytes); ++i) {
      out.clear();
      directory.ReceiveProbe(ip, from, bytes, now(), out);
      for (const auto& d : out) probe.SendTo(d.ip, d.port, d.bytes);
    }
    if (now() - lastExpire >= 0.5) {
      lastExpire = now();
      directory.Expire(lastExpire);
    }
  }
  log.Info("Master server stopped");
  return 0;
}
