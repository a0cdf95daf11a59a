// Network play between real processes on 127.0.0.1: a dedicated headless host of the sandbox
// and two headless clients, each a separate run of the game executable, driven by scripted
// input and watched through their logs (the --status line lists roster and characters).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/MasterProtocol.h"
#include "engine/net/UdpSocket.h"
#include "tests/support/ChildProcess.h"

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;

struct Sighting {
  float x, y, z;
  int hp;
};

// Every sighting of character `id` in the status lines of one log.
std::vector<Sighting> SightingsOf(const std::string& log, const std::string& id) {
  std::vector<Sighting> out;
  std::regex re(" " + id + R"(@\(([-0-9.]+),([-0-9.]+),([-0-9.]+)\) hp (-?[0-9]+))");
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Status: ") == std::string::npos) continue;
    std::smatch m;
    if (std::regex_search(line, m, re)) out.push_back({std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stoi(m[4])});
  }
  return out;
}

float Travel(const std::vector<Sighting>& s) {
  float best = 0;
  for (const Sighting& a : s)
    for (const Sighting& b : s) best = std::max(best, std::hypot(a.x - b.x, a.z - b.z));
  return best;
}

// Hit points of character `id` in the last status line of a log, or nullopt.
std::optional<int> LastHp(const std::string& log, const std::string& id) {
  std::vector<Sighting> s = SightingsOf(log, id);
  if (s.empty()) return std::nullopt;
  return s.back().hp;
}

std::string LastStatus(const std::string& log) {
  size_t at = log.rfind("Status: ");
  return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

class NetPlayProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gorrim_netplay_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Walk forward (the on-screen stick) for two seconds once the character has had time to
    // spawn.
    std::ofstream(dir_ / "walk.json") << R"({"version": 1, "events": [
      {"time": 3.0, "touchAxis": "Vertical", "value": 1}, {"time": 5.0, "touchAxis": "Vertical", "value": 0}]})";
    // Then pull the trigger of the held rifle (the left mouse button) for a moment.
    std::ofstream(dir_ / "walk_and_shoot.json") << R"({"version": 1, "events": [
      {"time": 3.0, "touchAxis": "Vertical", "value": 1}, {"time": 5.0, "touchAxis": "Vertical", "value": 0},
      {"time": 6.5, "mouseButton": 0, "action": "down"}, {"time": 6.6, "mouseButton": 0, "action": "up"}]})";
  }
  // The repository's content with every new body holding a loaded rifle and the sandbox's
  // spawn areas reduced to one line along the view: the players stand one behind the other,
  // all facing the same way, so the one behind has the other in its sights.
  void UseArmedContentInARow() {
    const fs::path to = dir_ / "content";
    fs::copy(fs::path(GORRIM_SOURCE_DIR) / "content", to, fs::copy_options::recursive);
    auto edit = [](const fs::path& file, auto change) {
      nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
      change(j);
      std::ofstream(file) << j.dump(1);
    };
    bool armed = false, lined = false;
    edit(to / "templates" / "Character_Salary.json", [&](nlohmann::json& t) {
      for (nlohmann::json& c : t["components"])
        if (c.value("type", "") == "CharacterInventory") {
          c["StarterItems"] = nlohmann::json::parse(R"([{"item": {"template": "Rifle_Drop"}},
                                                         {"item": {"template": "Ammo_Drop"}, "Num": 60}])");
          armed = true;
        }
    });
    edit(to / "scenes" / "sandbox.json", [&](nlohmann::json& scene) {
      nlohmann::json kept = nlohmann::json::array();
      for (nlohmann::json& o : scene["objects"]) {
        bool spawner = false;
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array()))
          spawner = spawner || c.value("type", "") == "PlayerSpawner";
        if (!spawner) kept.push_back(o);
        else if (!lined) {
          o["position"] = {0, 2, 0};
          o["scale"] = {0.01, 1, 8};
          kept.push_back(o);
          lined = true;
        }
      }
      scene["objects"] = kept;
    });
    ASSERT_TRUE(armed && lined);
    content_ = to;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Game(const std::string& name, std::vector<std::string> args) {
    std::vector<std::string> all = {
        "--headless", "--content", content_.string(), "--data-dir", (dir_ / ("data_" + name)).string(), "--log-level", "info"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  bool Run(ChildProcess& p, const std::string& name, std::vector<std::string> args) {
    return p.Start(GORRIM_EXE, Game(name, std::move(args)), dir_ / (name + ".log"));
  }
  // Starts gorrim-master on a free port; the port, or 0.
  int RunMaster(ChildProcess& p, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--port", "0"});
    if (!p.Start(GORRIM_MASTER_EXE, args, dir_ / "master.log")) return 0;
    return p.WaitForNumberAfter("Master server listening on port ", 10s).value_or(0);
  }

  fs::path dir_;
  fs::path content_ = fs::path(GORRIM_SOURCE_DIR) / "content";
};

TEST_F(NetPlayProcesses, ADedicatedHostAndTwoClientsSeeEachOtherMoveAHitCountsEverywhereAndTheRosterFollows) {
  ASSERT_NO_FATAL_FAILURE(UseArmedContentInARow());
  ChildProcess master, host, ann, bea;
  const int masterPort = RunMaster(master);
  ASSERT_GT(masterPort, 0) << master.Output();
  const std::string masterAddress = "127.0.0.1:" + std::to_string(masterPort);
  ASSERT_TRUE(Run(host, "host", {"--host", "0", "--master", masterAddress, "--status", "0.5", "--seed", "3"}));
  std::optional<int> port = host.WaitForNumberAfter("Hosting sandbox on port ", 15s);
  ASSERT_TRUE(port) << host.Output();
  ASSERT_TRUE(host.WaitFor("Server registered", 10s)) << host.Output();
  const std::string address = "127.0.0.1:" + std::to_string(*port);
  // Ann finds the host through the master server's list, Bea by its address.
  ASSERT_TRUE(Run(ann, "ann",
                  {"--join-first", "--master", masterAddress, "--name", "Ann", "--status", "0.5", "--input",
                   (dir_ / "walk_and_shoot.json").string()}));
  ASSERT_TRUE(ann.WaitFor("found on the master server", 15s)) << ann.Output();
  EXPECT_NE(ann.Output().find(address + ", found on the master server"), std::string::npos) << ann.Output();
  ASSERT_TRUE(ann.WaitFor("as peer 1", 15s)) << ann.Output();
  // Every host that is not local-only asks for introductions: Ann was introduced to it by
  // the master server, which the host heard of, and joined from the introduced socket.
  EXPECT_NE(ann.Output().find("NAT: introduced to \"World "), std::string::npos) << ann.Output();
  std::optional<int> annPort = host.WaitForNumberAfter("NAT: the master server introduces a client at 127.0.0.1:", 5s);
  ASSERT_TRUE(annPort) << host.Output();
  EXPECT_TRUE(host.WaitFor("Player 127.0.0.1:" + std::to_string(*annPort) + " is connected", 5s)) << host.Output();
  EXPECT_TRUE(master.WaitFor("Introduced 127.0.0.1:" + std::to_string(*annPort), 5s)) << master.Output();
  ASSERT_TRUE(
      Run(bea, "bea",
          {"--connect", address, "--name", "Bea", "--status", "0.5", "--input", (dir_ / "walk_and_shoot.json").string()}));
  ASSERT_TRUE(bea.WaitFor("Joined " + address + " as peer 2", 15s)) << bea.Output();
  ASSERT_TRUE(ann.WaitFor("your character has been spawn on a server side", 10s));
  ASSERT_TRUE(bea.WaitFor("your character has been spawn on a server side", 10s));

  // Both walk from 3 s to 5 s of their own runs; give Bea's walk time to end and show.
  std::this_thread::sleep_for(7s);
  for (ChildProcess* p : {&host, &ann, &bea}) {
    std::string status = LastStatus(p->Output());
    EXPECT_NE(status.find("roster 0 1=Ann 2=Bea;"), std::string::npos) << status;
  }
  // The clients' pings went to the host and back ("PingTest", "PingReceived").
  for (ChildProcess* p : {&ann, &bea}) {
    int longest = 0;
    std::string out = p->Output();
    std::regex ping(R"(; ping ([0-9]+) ms;)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), ping); it != std::sregex_iterator(); ++it)
      longest = std::max(longest, std::stoi((*it)[1]));
    EXPECT_GT(longest, 0) << LastStatus(out);
  }
  // Each client sees the other's character move, and the dedicated host holds both and no
  // character of its own.
  EXPECT_GT(Travel(SightingsOf(ann.Output(), "2")), 1.0f) << ann.Output();
  EXPECT_GT(Travel(SightingsOf(bea.Output(), "1")), 1.0f) << bea.Output();
  EXPECT_GT(Travel(SightingsOf(host.Output(), "1")), 1.0f);
  EXPECT_TRUE(SightingsOf(host.Output(), "0").empty());

  // Both pulled the trigger once they had stopped: the one behind struck the one in front,
  // whose hit points the host lowered and every peer shows; the shooter is unhurt. The
  // front one's shot flew into the wall.
  std::vector<Sighting> one = SightingsOf(host.Output(), "1"), two = SightingsOf(host.Output(), "2");
  ASSERT_FALSE(one.empty() || two.empty()) << LastStatus(host.Output());
  const std::string front = one.back().z > two.back().z ? "1" : "2", behind = front == "1" ? "2" : "1";
  EXPECT_GT(std::fabs(one.back().z - two.back().z), 0.5f) << LastStatus(host.Output());
  std::optional<int> hurt;
  for (int i = 0; i < 100 && !hurt; ++i) {
    std::optional<int> hp = LastHp(host.Output(), front);
    if (hp && *hp < 100) hurt = hp;
    else std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(hurt) << "no hit on the host: " << LastStatus(host.Output());
  EXPECT_GT(*hurt, 0) << LastStatus(host.Output());
  // The peers' lines follow the host's within a few status lines (no second trigger pull).
  auto agrees = [&](ChildProcess& p) {
    for (int i = 0; i < 100; ++i) {
      if (LastHp(p.Output(), front) == LastHp(host.Output(), front)) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  };
  for (ChildProcess* p : {&host, &ann, &bea}) {
    EXPECT_TRUE(agrees(*p)) << LastStatus(p->Output()) << " vs the host's " << LastStatus(host.Output());
    EXPECT_EQ(LastHp(p->Output(), behind), 100) << LastStatus(p->Output());
  }

  // Bea quits: the others keep her entry, marked gone, and her character leaves.
  bea.Signal(SIGTERM);
  EXPECT_EQ(bea.Wait(10s), 0) << bea.Output();
  EXPECT_TRUE(host.WaitFor("2=Bea(gone); characters 1@", 10s)) << LastStatus(host.Output());
  EXPECT_TRUE(ann.WaitFor("2=Bea(gone); characters 1@", 10s)) << LastStatus(ann.Output());

  ann.Signal(SIGTERM);
  EXPECT_EQ(ann.Wait(10s), 0) << ann.Output();
  host.Signal(SIGINT);
  EXPECT_EQ(host.Wait(10s), 0) << host.Output();
  EXPECT_NE(host.Output().find("Kill Server"), std::string::npos);
  // The host that quit left the master server's list.
  EXPECT_TRUE(master.WaitFor("Unregistered \"World ", 5s)) << master.Output();
  master.Signal(SIGTERM);
  EXPECT_EQ(master.Wait(10s), 0) << master.Output();
}

// Asks the master server at 127.0.0.1:port, from `socket`, and returns its first answer.
std::optional<net::master::Message> Ask(net::UdpSocket& socket, int port, const net::master::Message& request) {
  socket.SendTo("127.0.0.1", port, net::master::Encode(request));
  std::string ip;
  int from = 0;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 50; ++i) {
    if (socket.Wait(100) && socket.Receive(ip, from, bytes)) {
      net::master::Message m;
      std::string error;
      if (from == port && net::master::Decode(bytes, m, error)) return m;
    }
  }
  return std::nullopt;
}

TEST_F(NetPlayProcesses, TheMasterListsOnlyForItsTokenAndForgetsAHostKilledOutright) {
  using namespace net::master;
  ChildProcess master, host;
  const int masterPort = RunMaster(master, {"--expire", "2"});
  ASSERT_GT(masterPort, 0) << master.Output();
  ASSERT_TRUE(Run(host, "host", {"--host", "0", "--master", "127.0.0.1:" + std::to_string(masterPort)}));
  std::optional<int> port = host.WaitForNumberAfter("Hosting sandbox on port ", 15s);
  ASSERT_TRUE(port);
  ASSERT_TRUE(host.WaitFor("Server registered", 10s)) << host.Output();

  net::UdpSocket socket;
  std::string error;
  ASSERT_TRUE(socket.Open(0, error)) << error;
  Message list;
  list.kind = Kind::ListRequest;
  list.gameType = "FL_coop";
  for (uint64_t forged : {uint64_t(0), uint64_t(0x1234)}) {
    list.token = forged;
    std::optional<Message> answer = Ask(socket, masterPort, list);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, Kind::Refused);
    EXPECT_EQ(answer->refusal, Refusal::BadToken);
  }
  Message hello;
  hello.kind = Kind::Hello;
  std::optional<Message> challenge = Ask(socket, masterPort, hello);
  ASSERT_TRUE(challenge && challenge->kind == Kind::Challenge);
  list.token = challenge->token;
  std::optional<Message> answer = Ask(socket, masterPort, list);
  ASSERT_TRUE(answer && answer->kind == Kind::List);
  ASSERT_EQ(answer->entries.size(), 1u);
  EXPECT_EQ(answer->entries[0].ip, "127.0.0.1");
  EXPECT_EQ(answer->entries[0].port, *port);
  EXPECT_EQ(answer->entries[0].players, 1);
  EXPECT_EQ(answer->entries[0].limit, 32);

  // Killed outright, the host cannot say goodbye: its entry goes once it stops refreshing.
  host.Signal(SIGKILL);
  host.Wait(10s);
  EXPECT_TRUE(master.WaitFor("Expired \"World ", 10s)) << master.Output();
  answer = Ask(socket, masterPort, list);
  ASSERT_TRUE(answer && answer->kind == Kind::List);
  EXPECT_TRUE(answer->entries.empty());
  master.Signal(SIGTERM);
  EXPECT_EQ(master.Wait(10s), 0);
}

TEST_F(NetPlayProcesses, AClientOfferedNoHostNamesTheAddressAndGivesUpAfterTheConnectionTimeout) {
  const int port = test::UnusedUdpPort();
  ASSERT_GT(port, 0);
  ChildProcess client;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(Run(client, "lonely", {"--connect", "127.0.0.1:" + std::to_string(port)}));
  EXPECT_EQ(client.Wait(30s), 5);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_NE(client.Output().find("Could not join 127.0.0.1:" + std::to_string(port) + ": no answer within 10 s."),
            std::string::npos)
      << client.Output();
  EXPECT_LT(seconds, 20.0);  // the 10 s of the connection timeout, not the transport's own
}

TEST_F(NetPlayProcesses, BadAddressesAndPortsStopAtOnceWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--connect", "no spaces"}, "--connect: \"no spaces\" is not an address"},
      {{"--connect", "127.0.0.1:99999"}, "is not a port"},
      {{"--connect", "::1"}, "IPv6"},
      {{"--host", "-4"}, "--host: \"-4\" is not a port"},
      {{"--master", "host:"}, "--master: \"host:\""},
      {{"--host", "0", "--connect", "127.0.0.1"}, "--host cannot be combined"},
  };
  for (const Case& c : cases) {
    ChildProcess p;
    ASSERT_TRUE(Run(p, "bad", c.args));
    EXPECT_EQ(p.Wait(10s), 2) << c.says;
    std::string out = p.Output();
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
}

}  // namespace
}  // namespace gorrim
