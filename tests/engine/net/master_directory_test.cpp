// The master server's directory and its datagrams, without sockets: each case hands the
// directory datagrams from made-up sources and reads what it would send back.
#include <gtest/gtest.h>

#include "engine/net/MasterDirectory.h"
#include "engine/net/MasterProtocol.h"

namespace gorrim::net {
namespace {

using namespace master;

// Feeds encoded messages straight into one directory and collects its answers and log lines. Time
// is an argument of the calls, so a test moves the clock by passing a larger `now` instead of
// waiting.
class MasterDirectoryTest : public ::testing::Test {
 protected:
  MasterDirectoryTest() : dir_(Settings(), [this](const std::string& l) { log_.push_back(l); }) {}
  static MasterDirectory::Settings Settings() {
    MasterDirectory::Settings s;
    s.expireSeconds = 10;
    return s;
  }
  // Every answer to one datagram from ip:port.
  std::vector<MasterDirectory::Datagram> Send(const std::string& ip, int port, const Message& m, double now = 0) {
    std::vector<MasterDirectory::Datagram> out;
    std::vector<uint8_t> bytes = Encode(m);
    dir_.Receive(ip, port, bytes, now, out);
    return out;
  }
  // Uses EXPECT because ASSERT can't be used in a function that returns a value; after a failed
  // decode the caller still gets a message, with the failure recorded.
  static Message Read(const MasterDirectory::Datagram& d) {
    Message m;
    std::string error;
    EXPECT_TRUE(Decode(d.bytes, m, error)) << error;
    return m;
  }
  // Asks for a token with a Hello. The token is tied to the source, so the later request has to be
  // sent from the same ip and port.
  uint64_t TokenFor(const std::string& ip, int port, double now = 0) {
    Message hello;
    hello.kind = Kind::Hello;
    auto out = Send(ip, port, hello, now);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_LE(out[0].bytes.size(), Encode(hello).size());  // no larger than the question
    return out.empty() ? 0 : Read(out[0]).token;
  }
  // Only builds the message. `gamePort` is the port players connect to, and may differ from the
  // port the registration is sent from.
  Message Registration(uint64_t token, int gamePort, const std::string& type = "FL_coop", const std::string& name = "World a") {
    Message m;
    m.kind = Kind::Register;
    m.token = token;
    m.entry.gameType = type;
    m.entry.gameName = name;
    m.entry.port = gamePort;
    m.entry.players = 1;
    m.entry.limit = 32;
    return m;
  }
  // A client at clientIp:clientPort asks to be introduced to the game at hostIp:hostPort.
  Message IntroduceTo(const std::string& hostIp, int hostPort, const std::string& clientIp, int clientPort) {
    Message m;
    m.kind = Kind::Introduce;
    // The token is the client's, not the host's, because the client is the one that sends this
    // request.
    m.token = TokenFor(clientIp, clientPort);
    m.ip = hostIp;
    m.port = hostPort;
    return m;
  }
  // Fetches its own token at `now`, then joins the entries of all the answer's datagrams in the
  // order they were sent.
  std::vector<Entry> ListFor(const std::string& ip, int port, const std::string& type, double now = 0) {
    Message m;
    m.kind = Kind::ListRequest;
    m.token = TokenFor(ip, port, now);
    m.gameType = type;
    std::vector<Entry> all;
    for (const auto& d : Send(ip, port, m, now)) {
      Message part = Read(d);
      EXPECT_EQ(part.kind, Kind::List);
      all.insert(all.end(), part.entries.begin(), part.entries.end());
    }
    return all;
  }

  // Declared before `dir_`, whose log callback writes here, so the list is built first and
  // destroyed last.
  std::vector<std::string> log_;
  MasterDirectory dir_;
};

TEST_F(MasterDirectoryTest, RequestsWithoutTheTokenOfTheirSourceAreRefusedAndChangeNothing) {
  uint64_t token = TokenFor("10.0.0.1", 4000);
  ASSERT_NE(token, 0u);
  struct Case {
    const char* ip;
    int port;
    uint64_t token;
  };
  // No token, a made-up one, and a real one sent from another address or port (spoofed).
  for (Case c : {Case{"10.0.0.1", 4000, 0}, Case{"10.0.0.1", 4000, token + 1}, Case{"10.0.0.9", 4000, token},
                 Case{"10.0.0.1", 4001, token}}) {
    auto out = Send(c.ip, c.port, Registration(c.token, 25000));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].ip, c.ip);
    Message m = Read(out[0]);
    EXPECT_EQ(m.kind, Kind::Refused);
    EXPECT_EQ(m.refusal, Refusal::BadToken);
  }
  EXPECT_EQ(dir_.size(), 0u);
  // The same token now comes from the source it was issued to, which shows that the refusals above
  // were about the mismatch and not about the registration itself.
  auto out = Send("10.0.0.1", 4000, Registration(token, 25000));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Read(out[0]).kind, Kind::Registered);
  // With entries expiring after 10 s, a host refreshing every 3 s sends at 3, 6 and 9 s, so one
  // lost datagram doesn't remove it.
  EXPECT_EQ(Read(out[0]).refreshSeconds, 3);
}

TEST_F(MasterDirectoryTest, ListsPerGameTypeWithTheSourceAddressAndExpiresSilentHosts) {
  Send("10.0.0.1", 4000, Registration(TokenFor("10.0.0.1", 4000), 25000, "FL_coop", "World a"), 0);
  Send("10.0.0.2", 4000, Registration(TokenFor("10.0.0.2", 4000), 25001, "other", "World b"), 0);
  std::vector<Entry> list = ListFor("10.0.0.3", 5000, "FL_coop");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].gameName, "World a");
  EXPECT_EQ(list[0].ip, "10.0.0.1");  // where the registration came from
  EXPECT_EQ(list[0].port, 25000);
  EXPECT_EQ(list[0].limit, 32);
  // Only the registering address may withdraw its game.
  Message bye;
  bye.kind = Kind::Unregister;
  bye.port = 25000;
  // This token is valid for its sender, so what protects the entry here is its registered address,
  // not the token check.
  bye.token = TokenFor("10.0.0.3", 5000);
  Send("10.0.0.3", 5000, bye);
  EXPECT_EQ(ListFor("10.0.0.3", 5000, "FL_coop").size(), 1u);
  // "World a" refreshes at 8 s, "World b" never does: at 12 s only "World a" is left.
  Send("10.0.0.1", 4000, Registration(TokenFor("10.0.0.1", 4000, 8), 25000), 8);
  // "World a" was last heard from 4 s ago and "World b" 12 s ago, against the limit of 10 s.
  dir_.Expire(12);
  EXPECT_EQ(dir_.size(), 1u);
  EXPECT_TRUE(ListFor("10.0.0.3", 5000, "other", 12).empty());
  EXPECT_NE(std::find_if(log_.begin(), log_.end(), [](const std::string& l) { return l.find("Expired \"World b\"") == 0; }),
            log_.end());
  // The same request now comes from the registering address with a token of its own, and this time
  // it removes the entry.
  bye.token = TokenFor("10.0.0.1", 4000, 12);
  Send("10.0.0.1", 4000, bye, 12);
  EXPECT_EQ(dir_.size(), 0u);
}

TEST_F(MasterDirectoryTest, ALongListTakesSeveralDatagramsThatAddUp) {
  // Each name is 107 or 108 characters long, so the twelve names alone take 1286 bytes, which is
  // meant to overflow a single datagram.
  for (int i = 0; i < 12; ++i) {
    std::string ip = "10.0.1." + std::to_string(i);
    Send(ip, 4000, Registration(TokenFor(ip, 4000), 25000, "FL_coop", "World " + std::string(100, 'x') + std::to_string(i)));
  }
  Message m;
  m.kind = Kind::ListRequest;
  m.token = TokenFor("10.0.0.3", 5000);
  m.gameType = "FL_coop";
  auto out = Send("10.0.0.3", 5000, m);
  EXPECT_GT(out.size(), 1u);
  size_t seen = 0;
  for (const auto& d : out) {
    EXPECT_LE(d.bytes.size(), kListDatagramBytes);
    Message part = Read(d);
    // Each part starts where the one before ended: if the first carries five entries, the second
    // has to say 5. A gap or an overlap fails here.
    EXPECT_EQ(part.first, static_cast<int>(seen));
    EXPECT_EQ(part.total, 12);
    seen += part.entries.size();
  }
  EXPECT_EQ(seen, 12u);
}

TEST_F(MasterDirectoryTest, AFloodFromOneAddressIsCutAndLoggedOnceASecond) {
  Message hello;
  hello.kind = Kind::Hello;
  int answered = 0;
  // Each Hello comes from a new port, 1 ms after the last, so the limit has to count by address;
  // counting by ip and port would answer all 200.
  for (int i = 0; i < 200; ++i) answered += static_cast<int>(Send("10.0.0.7", 4000 + i, hello, 0.001 * i).size());
  EXPECT_LE(answered, 22);  // the burst, and what refills in 0.2 s
  EXPECT_GE(answered, 20);
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.find("Dropped") == 0; }), 1);
  // Another address is served all the same.
  EXPECT_NE(TokenFor("10.0.0.8", 4000, 0.2), 0u);
}

TEST_F(MasterDirectoryTest, AnIntroductionGoesToTheHostsGameSocketOnlyWhenItRegisteredThroughIt) {
  // Sent from port 25000, which is also the game port, so the directory can reach the game's own
  // socket. The second host registers from port 4000 and offers no such path.
  Message viaGame = Registration(TokenFor("10.0.0.1", 25000), 25000);
  viaGame.entry.useNat = true;
  Send("10.0.0.1", 25000, viaGame);
  Message viaOther = Registration(TokenFor("10.0.0.2", 4000), 25000);
  viaOther.entry.useNat = true;
  Send("10.0.0.2", 4000, viaOther);
  Message intro = IntroduceTo("10.0.0.1", 25000, "10.9.9.9", 6000);
  auto out = Send("10.9.9.9", 6000, intro);
  // One request gives two datagrams: the punch request to the host comes first, then the answer to
  // the client.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].ip, "10.0.0.1");
  EXPECT_EQ(out[0].port, 25000);
  Message punch = Read(out[0]);
  EXPECT_EQ(punch.kind, Kind::PunchRequest);
  EXPECT_EQ(punch.ip, "10.9.9.9");
  EXPECT_EQ(punch.port, 6000);
  Message answer = Read(out[1]);
  EXPECT_TRUE(answer.ok);
  // Registered from another socket: the client is told to connect directly.
  intro.ip = "10.0.0.2";
  out = Send("10.9.9.9", 6000, intro);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(Read(out[0]).ok);
  intro.ip = "10.0.0.3";
  out = Send("10.9.9.9", 6000, intro);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Read(out[0]).refusal, Refusal::NoSuchGame);
}

TEST_F(MasterDirectoryTest, TheProbePortAnswersWhereAProbeCameFromAndNothingElse) {
  // Registered names the address the registration came from.
  auto out = Send("10.0.0.1", 41000, Registration(TokenFor("10.0.0.1", 41000), 25000));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Read(out[0]).ip, "10.0.0.1");
  // This is the source port of the registration, not the game port 25000 it announced.
  EXPECT_EQ(Read(out[0]).port, 41000);
  Message probe;
  probe.kind = Kind::Probe;
  const std::vector<uint8_t> bytes = Encode(probe);
  out.clear();
  // The probe carries no token and comes from port 41007 instead of 41000, so the reply has to
  // report the source of this very datagram.
  dir_.ReceiveProbe("10.0.0.1", 41007, bytes, 0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LE(out[0].bytes.size(), bytes.size()) << "no larger than the question";
  EXPECT_EQ(out[0].port, 41007);
  EXPECT_EQ(Read(out[0]).kind, Kind::ProbeReply);
  EXPECT_EQ(Read(out[0]).port, 41007);
  // Requests other than a probe get nothing there.
  Message hello;
  hello.kind = Kind::Hello;
  out.clear();
  dir_.ReceiveProbe("10.0.0.1", 41007, Encode(hello), 0, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(MasterDirectoryTest, AHostWhoseNatMapsEachDestinationApartIsNotIntroduced) {
  Message reg = Registration(TokenFor("10.0.0.1", 25000), 25000);
  reg.entry.useNat = true;
  reg.nat = Nat::PerDestination;
  Send("10.0.0.1", 25000, reg);
  ASSERT_EQ(ListFor("10.9.9.9", 6000, "FL_coop").size(), 1u);
  // The game is still listed with its NAT flag; only the introduction is turned down.
  EXPECT_TRUE(ListFor("10.9.9.9", 6000, "FL_coop").front().useNat);
  Message intro = IntroduceTo("10.0.0.1", 25000, "10.9.9.9", 6000);
  auto out = Send("10.9.9.9", 6000, intro);
  ASSERT_EQ(out.size(), 1u) << "no punch request to the host";
  Message answer = Read(out[0]);
  EXPECT_FALSE(answer.ok);
  // The refusal carries the host's NAT kind, so the client can tell this case from a host
  // registered through another socket.
  EXPECT_EQ(answer.nat, Nat::PerDestination);
}

TEST(MasterProtocol, DecodersRefuseBrokenDatagramsWhole) {
  Message reg;
  reg.kind = Kind::Register;
  reg.token = 7;
  reg.entry.gameType = "FL_coop";
  reg.entry.gameName = "World";
  reg.entry.port = 25000;
  std::vector<uint8_t> good = Encode(reg);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The short cases are written out by hand, with two magic bytes, the version and the kind in
  // front. The others break the valid registration in one place each, so a refusal can be traced
  // to that change.
  std::vector<Case> cases = {
      {"empty", {}},
      {"other magic", {'G', 'N', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"other version", {'G', 'M', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"unknown kind", {'G', 'M', 2, 99}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"left over",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }()},
      {"unknown NAT kind",
       [&] {
         auto b = good;
         // The NAT kind is the last byte of a registration.
         b.back() = 3;
         return b;
       }()},
      {"text over its limit",
       [&] {
         auto b = good;
         // Offset 12 comes after four header bytes and the eight-byte token, where the length of
         // the game type is stored.
         b[12] = 200;
         return b;
       }()},
      {"list part past its total", {'G', 'M', 2, 7, 1, 0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    Message m;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, m, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The unchanged registration has to decode, or the refusals above would prove nothing about the
  // changes.
  Message m;
  std::string error;
  EXPECT_TRUE(Decode(good, m, error)) << error;
  EXPECT_EQ(m.entry.gameName, "World");
}

}  // namespace
}  // namespace gorrim::net
