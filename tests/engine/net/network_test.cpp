/*
 * Runs the networking layer in one process, with a host world and two client worlds joined by a
 * loopback hub. The fixture fills each world with the same objects before the session starts; a
 * test then sends through a NetworkView or Network, advances everything with s.Step, and reads
 * what the NetProbe in each world recorded. Probe records pile up over a test, so cases that share
 * a session clear them first. Tests on refusals read the world's captured log as well, and raw
 * transport ends stand in for peers that skip the sending checks. The type registry is global, so
 * it is shared by all worlds and tests.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/NetEvents.h"
#include "engine/net/NetMessage.h"
#include "engine/net/Network.h"
#include "engine/net/Transport.h"

using namespace gorrim;

namespace {

// Each constant ties the name sent on the wire to who may send the call. Registration and sending
// use the same constant, so a handler and its callers cannot drift apart.
constexpr RemoteCall kSay{"say", RpcFrom::Any};
constexpr RemoteCall kHostOnly{"hostOnly", RpcFrom::Host};
constexpr RemoteCall kOwnerOnly{"ownerOnly", RpcFrom::Authority};
constexpr RemoteCall kCount{"count", RpcFrom::Any};
// State delivery differs from the other calls: it waits for the end of the sender's frame, goes
// out unreliably on channel 1, and a newer value replaces one still waiting.
constexpr RemoteCall kPose{"pose", RpcFrom::Any, RpcDelivery::State()};
constexpr RemoteCall kToggle{"toggle", RpcFrom::Any};
// Declared, but no type registers a handler for it.
constexpr RemoteCall kNobodyHasThis{"nobodyHasThis", RpcFrom::Any};

// Records every remote call and network event it receives.
struct NetProbe : Component {
  // One text per call in arrival order, with the arguments folded in, so a single comparison
  // checks handler, values and order.
  std::vector<std::string> calls;
  // Filled together with locals by Record. Index i matches calls[i] only while every call came
  // through Record and calls was not cleared on its own; count() adds to calls alone.
  std::vector<int> senders;
  std::vector<bool> locals;
  std::vector<int> connected, disconnected;
  std::vector<std::string> events;

  void Record(std::string what, const MessageInfo& info) {
    calls.push_back(std::move(what));
    senders.push_back(info.sender);
    locals.push_back(info.local);
  }
  // The text leads instead of the handler's name: say("hi", 3) is recorded as "hi:3".
  void say(std::string text, int32_t n, const MessageInfo& info) { Record(text + ":" + std::to_string(n), info); }
  void hostOnly(int32_t v, const MessageInfo& info) { Record("hostOnly:" + std::to_string(v), info); }
  // The float is cut to an int to keep the text simple, so 2.0f reads "ownerOnly:2".
  void ownerOnly(float v, const MessageInfo& info) { Record("ownerOnly:" + std::to_string(int(v)), info); }
  // Takes no MessageInfo, which shows that a handler may leave it out; sender and locality are
  // then not recorded.
  void count(int32_t v) { calls.push_back(std::to_string(v)); }
  // Keeps x alone, which is enough to tell which pose arrived: Vec3(1, 2, 3) gives "pose:1".
  void pose(Vec3 p, const MessageInfo& info) { Record("pose:" + std::to_string(int(p.x)), info); }

  void OnPlayerConnected(int peer) { connected.push_back(peer); }
  void OnPlayerDisconnected(int peer) { disconnected.push_back(peer); }
  void OnConnectedToServer() { events.push_back("connected"); }
  // Any reason other than Disconnected is recorded as "lost", so a test expecting "disconnected"
  // also proves the link was closed on purpose.
  void OnDisconnectedFromServer(DisconnectReason r) {
    events.push_back(r == DisconnectReason::Disconnected ? "disconnected" : "lost");
  }
  void OnFailedToConnect(std::string error) { events.push_back("failed: " + error); }
  void OnServerInitialized() { events.push_back("server"); }
  // Runs on the created object's own probe, the creator's copy included; the host is peer 0, so
  // its crates read "created by 0".
  void OnNetworkInstantiate(const MessageInfo& info) { events.push_back("created by " + std::to_string(info.sender)); }
};

// A type that declares a call the probe objects do not handle.
struct Lamp : Component {
  int toggles = 0;
  void toggle() { ++toggles; }
};

// Called for each fixture and once more by the offline test, so in a single test process the
// registry has to accept the same types again. It must come before the worlds get their probes.
void RegisterProbes() {
  RegisterNetTypes();
  TypeRegistry::Global()
      .Register<NetProbe>("NetProbe")
      .Rpc<&NetProbe::say>(kSay)
      .Rpc<&NetProbe::hostOnly>(kHostOnly)
      .Rpc<&NetProbe::ownerOnly>(kOwnerOnly)
      .Rpc<&NetProbe::count>(kCount)
      .Rpc<&NetProbe::pose>(kPose)
      .Message<&NetProbe::OnPlayerConnected>(net::kOnPlayerConnected)
      .Message<&NetProbe::OnPlayerDisconnected>(net::kOnPlayerDisconnected)
      .Message<&NetProbe::OnConnectedToServer>(net::kOnConnectedToServer)
      .Message<&NetProbe::OnDisconnectedFromServer>(net::kOnDisconnectedFromServer)
      .Message<&NetProbe::OnFailedToConnect>(net::kOnFailedToConnect)
      .Message<&NetProbe::OnServerInitialized>(net::kOnServerInitialized)
      .Message<&NetProbe::OnNetworkInstantiate>(net::kOnNetworkInstantiate);
  // Gives "toggle" a registered handler type, so sending it is legal even though no object in the
  // scenes carries a Lamp. kNobodyHasThis is the opposite case and is refused at the sender.
  TypeRegistry::Global().Register<Lamp>("Lamp").Rpc<&Lamp::toggle>(kToggle);
}

// Calls and messages are named by their declarations only: a string in their place does not
// compile (so a misspelt name cannot become a call or message that nobody handles), and a call
// cannot be declared in place either.
template <class V>
concept SendsCall = requires(V& v) {
  // The expressions in a requires block are checked for validity and not run. They depend on a
  // template parameter because outside a template an invalid one would be a hard error instead of
  // false.
  v.RPC(kSay, RpcTarget::All, "hi", 1);
};
template <class V>
concept SendsCallByString = requires(V& v) {
  v.RPC("say", RpcTarget::All, "hi", 1);
};
template <class V>
concept SendsCallDeclaredInPlace = requires(V& v) {
  v.RPC({"say", RpcFrom::Any}, RpcTarget::All, "hi", 1);
};
template <class V>
concept SendsArgsByString = requires(V& v) {
  v.RPCWithArgs("say", 1, ValueList{});
};
template <class O>
concept SendsMessageByString = requires(O& o) {
  // All the lines must compile for the concept to hold; a single rejected one makes it false.
  o.SendMessage("OnPlayerConnected", 1);
  o.SendMessageUpwards("OnPlayerConnected");
  o.BroadcastMessage("OnPlayerConnected");
};
template <class W>
concept BroadcastsByString = requires(W& w) {
  w.BroadcastToAll("OnServerInitialized");
};
template <class O>
concept SendsMessage = requires(O& o) {
  o.SendMessage(net::kOnPlayerConnected, 1);
};
template <class B>
concept RegistersCall = requires(B& b) {
  // The template keyword is needed since b has a dependent type; without it the < would be read as
  // a comparison.
  b.template Rpc<&NetProbe::say>(kSay);
  b.template Message<&NetProbe::OnPlayerConnected>(net::kOnPlayerConnected);
};
template <class B>
concept RegistersCallByString = requires(B& b) {
  b.template Rpc<&NetProbe::say>("say", RpcFrom::Any);
};
template <class B>
concept RegistersMessageByString = requires(B& b) {
  b.template Message<&NetProbe::OnPlayerConnected>("OnPlayerConnected");
};
// The positive checks back up the negative ones below: if a method were renamed, the string forms
// would fail to compile for the wrong reason, and this line would catch it.
static_assert(SendsCall<NetworkView> && SendsMessage<GameObject> && RegistersCall<TypeBuilder<NetProbe>>);
static_assert(!SendsCallByString<NetworkView> && !SendsCallDeclaredInPlace<NetworkView> && !SendsArgsByString<NetworkView>);
static_assert(!SendsMessageByString<GameObject> && !BroadcastsByString<World>);
static_assert(!RegistersCallByString<TypeBuilder<NetProbe>> && !RegistersMessageByString<TypeBuilder<NetProbe>>);

// A host and two clients, each with the same scene object "Door" (NetworkView + NetProbe)
// and the same template "Crate".
class NetTest : public ::testing::Test {
 protected:
  // Objects are made here, ahead of Start in SetUp, so the doors already exist when the "server"
  // and "connected" events are sent. Each world is filled in the same order, which lets the doors
  // agree on view id 1 without any exchange.
  NetTest() : s(2) {
    RegisterProbes();
    Populate(s.host());
    for (int i = 0; i < s.clientCount(); ++i) Populate(s.client(i));
  }
  static void Populate(World& w) {
    GameObject& door = w.CreateObject("Door");
    door.AddComponent<NetworkView>();
    door.AddComponent<NetProbe>();
    GameObject& crate = w.CreateTemplateObject("Crate");
    crate.AddComponent<NetworkView>();
    crate.AddComponent<NetProbe>();
    w.system<Network>().AllowClientInstantiate("Crate");
  }
  // ASSERT needs a function returning void, so the start cannot be checked in the constructor. A
  // failure here also keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(s.Start()); }

  // Precondition: an object of that name with a NetProbe exists, as the result is dereferenced
  // unchecked. Network-created crates are called "Crate(Clone)", not "Crate".
  static NetProbe& Probe(World& w, const char* name = "Door") { return *w.Find(name)->GetComponent<NetProbe>(); }
  static NetworkView& View(World& w, const char* name = "Door") { return *w.Find(name)->GetComponent<NetworkView>(); }
  static Network& Net(World& w) { return w.system<Network>(); }
  World& H() { return s.host(); }
  World& C1() { return s.client(0); }
  World& C2() { return s.client(1); }

  LoopbackSession s;
};

TEST_F(NetTest, SceneObjectsShareIdsAndCallsCarryTheTransportSender) {
  EXPECT_EQ(View(H()).viewID(), 1);
  EXPECT_EQ(View(C1()).viewID(), 1);
  EXPECT_EQ(View(C2()).viewID(), 1);
  EXPECT_EQ(Net(C1()).localPeer(), 1);
  EXPECT_EQ(Net(C2()).localPeer(), 2);
  EXPECT_EQ(Net(H()).connections(), (std::vector<int>{1, 2}));
  // Scene objects belong to the host, so the same door is "mine" there and not on a client.
  EXPECT_TRUE(View(H()).isMine());
  EXPECT_FALSE(View(C1()).isMine());

  View(C1()).RPC(kSay, RpcTarget::All, "hi", 3);
  // All runs on the sender at once.
  ASSERT_EQ(Probe(C1()).calls, std::vector<std::string>{"hi:3"});
  EXPECT_EQ(Probe(C1()).senders[0], 1);
  EXPECT_TRUE(Probe(C1()).locals[0]);
  // A client's call to another client takes two hops, to the host and on from there; two steps
  // leave room for both.
  s.Step(2);
  for (World* w : {&H(), &C2()}) {
    ASSERT_EQ(Probe(*w).calls, std::vector<std::string>{"hi:3"}) << w->settings().name;
    EXPECT_EQ(Probe(*w).senders[0], 1);
    EXPECT_FALSE(Probe(*w).locals[0]);
  }
  EXPECT_EQ(Probe(C1()).calls.size(), 1u) << "the relay must not echo a call to its sender";
}

TEST_F(NetTest, TargetsReachTheRightPeers) {
  struct Case {
    const char* label;
    std::function<void()> send;
    // Expected number of runs in each world. Zero matters as much as one: it shows that a call did
    // not leak or echo.
    int onHost, onC1, onC2;
  };
  // A number as target is a peer number, not a client index: 2 means C2(), which is s.client(1).
  // In that row the host expects 0, because it passes the call on without running it.
  std::vector<Case> cases = {
      {"host to others", [&] { View(H()).RPC(kSay, RpcTarget::Others, "a", 1); }, 0, 1, 1},
      {"host to server runs at once", [&] { View(H()).RPC(kSay, RpcTarget::Server, "a", 1); }, 1, 0, 0},
      {"client to server", [&] { View(C1()).RPC(kSay, RpcTarget::Server, "a", 1); }, 1, 0, 0},
      {"client to others", [&] { View(C1()).RPC(kSay, RpcTarget::Others, "a", 1); }, 1, 0, 1},
      {"client to one client", [&] { View(C1()).RPC(kSay, 2, "a", 1); }, 0, 0, 1},
      {"host to one client", [&] { View(H()).RPC(kSay, 1, "a", 1); }, 0, 1, 0},
  };
  for (const Case& c : cases) {
    for (World* w : {&H(), &C1(), &C2()}) Probe(*w).calls.clear();
    c.send();
    s.Step(2);
    EXPECT_EQ(Probe(H()).calls.size(), size_t(c.onHost)) << c.label;
    EXPECT_EQ(Probe(C1()).calls.size(), size_t(c.onC1)) << c.label;
    EXPECT_EQ(Probe(C2()).calls.size(), size_t(c.onC2)) << c.label;
  }
}

// The second world really listens on the same hub and holds a matching door, so its silence shows
// that the offline world sent nothing, not that nobody could have heard it.
TEST(NetOffline, NothingIsSentAndNothingRuns) {
  RegisterProbes();
  net::LoopbackHub hub;
  World offline, other;
  offline.system<Network>().UseLoopback(hub);
  other.system<Network>().UseLoopback(hub);
  std::string error;
  ASSERT_TRUE(other.system<Network>().InitializeServer(4, 25000, error)) << error;
  GameObject& door = offline.CreateObject("Door");
  auto* view = door.AddComponent<NetworkView>();
  auto* probe = door.AddComponent<NetProbe>();
  GameObject& twin = other.CreateObject("Door");
  twin.AddComponent<NetworkView>();
  auto* twinProbe = twin.AddComponent<NetProbe>();
  EXPECT_TRUE(view->isMine());
  // All and AllBuffered are the telling cases: on a connected peer they run locally at once, while
  // here even that must not happen.
  for (RpcTarget t : {RpcTarget::All, RpcTarget::AllBuffered, RpcTarget::Server, RpcTarget::Others}) view->RPC(kSay, t, "x", 1);
  view->RPC(kSay, 0, "x", 1);
  offline.StepFrames(2);
  other.StepFrames(2);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_TRUE(twinProbe->calls.empty());
}

TEST_F(NetTest, CallToAnObjectWithoutThatHandlerDoesNothing) {
  // "toggle" is declared by Lamp, which the door does not have.
  View(C1()).RPC(kToggle, RpcTarget::Others);
  // Together with the client's call above, this reaches all three worlds: Others from client 1
  // covers the host and client 2, and All from the host covers client 1 too.
  View(H()).RPC(kToggle, RpcTarget::All);
  s.Step(2);
  for (World* w : {&H(), &C1(), &C2()}) EXPECT_TRUE(Probe(*w).calls.empty());
}

TEST_F(NetTest, ACallWhoseHandlerNobodyRegistersIsRefusedWhereItIsSentAndByTheHost) {
  // RPC looks for a registered handler before sending and logs the refusal locally. The later
  // SendRpc call goes below that check, so the packet does leave and the host's own check is what
  // stops it.
  View(C1()).RPC(kNobodyHasThis, RpcTarget::Others);
  EXPECT_TRUE(
      C1().log().ContainsFragment("not sending call 'nobodyHasThis' from 'Door': no component type registers a handler for it"));
  s.Step(2);
  EXPECT_FALSE(H().log().ContainsFragment("nobodyHasThis")) << "nothing reached the host";
  // A peer running other code sends it anyway: no type declares it, so it cannot be checked
  // and the host does not pass it on.
  Net(C1()).SendRpc(View(C1()), kNobodyHasThis.name, static_cast<int>(RpcTarget::Others), -1, {});
  s.Step(2);
  EXPECT_TRUE(H().log().ContainsFragment("dropped call 'nobodyHasThis' from peer 1 to view 1: no component type declares"));
}

TEST_F(NetTest, CallsSentUnderAnOldLevelPrefixAreNotDelivered) {
  View(H()).RPC(kSay, RpcTarget::Others, "old", 0);
  // The client loads a level under a new prefix before it reads the call.
  Net(C1()).SetLevelPrefix(1);
  // The call was stamped with prefix 0 when it was sent. Client 1 is at 1 by the time it reads it
  // and drops it; client 2 is still at 0 and runs it.
  s.Step(2);
  EXPECT_TRUE(Probe(C1()).calls.empty());
  EXPECT_TRUE(C1().log().ContainsFragment("dropped call 'say' from peer 0: level prefix 0 differs from the current 1"));
  EXPECT_EQ(Probe(C2()).calls, std::vector<std::string>{"old:0"});

  // Now host and client 1 agree on prefix 1, and client 2, left at 0, is the one that drops the
  // call, so its record still ends at "old:0".
  Net(H()).SetLevelPrefix(1);
  View(H()).RPC(kSay, RpcTarget::Others, "new", 1);
  s.Step(2);
  EXPECT_EQ(Probe(C1()).calls, std::vector<std::string>{"new:1"});
  EXPECT_EQ(Probe(C2()).calls, std::vector<std::string>{"old:0"});
}

TEST_F(NetTest, AuthorityIsCheckedAgainstTheTransportPeer) {
  // Client 1 creates a crate it owns; client 2 does not own it.
  GameObject* crate = Net(C1()).Instantiate("Crate", Vec3(0), Quat(1, 0, 0, 0), 0);
  ASSERT_NE(crate, nullptr);
  int id = crate->GetComponent<NetworkView>()->viewID();
  // Each peer numbers its creations from its own block, so ids cannot clash without asking the
  // host. The host's block starts at 1 * kSceneIdLimit and that of client 1 at 2 * kSceneIdLimit.
  EXPECT_EQ(id, 2 * Network::kSceneIdLimit);
  s.Step(2);
  NetworkView* onC2 = Net(C2()).FindView(id);
  NetworkView* onHost = Net(H()).FindView(id);
  ASSERT_NE(onC2, nullptr);
  ASSERT_NE(onHost, nullptr);
  EXPECT_EQ(onC2->owner(), 1);
  EXPECT_EQ(onC2->gameObject().name, "Crate(Clone)");

  struct Case {
    const char* label;
    World* from;
    // A plain function pointer, so the lambdas below cannot capture and get the test, the world
    // and the id passed in. It finds the sender's own copy of the view.
    NetworkView* (*view)(NetTest&, World&, int);
    const RemoteCall* call;
    Value arg;
    bool delivered;
    const char* reason;
  };
  auto byId = [](NetTest& t, World& w, int vid) { return t.Net(w).FindView(vid); };
  auto door = [](NetTest& t, World& w, int) { return &t.View(w); };
  // The last row is wrong twice, by sender and by argument type, so it expects no particular
  // reason, just that nothing is delivered.
  std::vector<Case> cases = {
      {"client sends a host-only call", &C1(), door, &kHostOnly, int32_t(5), false, "only the host may send it"},
      {"host sends a host-only call", &H(), door, &kHostOnly, int32_t(6), true, nullptr},
      {"non-owner sends an owner call", &C2(), byId, &kOwnerOnly, 1.0f, false, "only the authority of the identity may send it"},
      {"owner sends an owner call", &C1(), byId, &kOwnerOnly, 2.0f, true, nullptr},
      {"wrong argument type", &C2(), door, &kHostOnly, std::string("5"), false, nullptr},
  };
  for (const Case& c : cases) {
    NetworkView* v = c.view(*this, *c.from, id);
    ASSERT_NE(v, nullptr) << c.label;
    // Without this, a refusal logged for an earlier row could satisfy a later one.
    H().log().ClearCapture();
    // The host's copy is the one to watch, since every row sends to RpcTarget::Server.
    NetProbe& target = *Net(H()).FindView(v->viewID())->gameObject().GetComponent<NetProbe>();
    target.calls.clear();
    // Takes ready-made Values, which lets the table send a string where the handler wants an int.
    v->RPCWithArgs(*c.call, RpcTarget::Server, ValueList{c.arg});
    s.Step(2);
    EXPECT_EQ(target.calls.size(), c.delivered ? 1u : 0u) << c.label;
    if (c.reason) {
      // For the first row this looks for "dropped call 'hostOnly' from peer 1". The peer number
      // comes from the sending world, so a refusal blamed on someone else fails the test.
      EXPECT_TRUE(H().log().ContainsFragment(
                      fmt::format("dropped call '{}' from peer {}", c.call->name.text, Net(*c.from).localPeer())) &&
                  H().log().ContainsFragment(c.reason))
          << c.label;
    }
  }
}

TEST_F(NetTest, PerFrameStateTravelsUnreliablyOnItsOwnChannelAndEventsStillArriveWhenItIsLost) {
  auto sent = [&](int channel, bool reliable) { return s.hub().sentCount(channel, reliable); };
  // Starting the session may already have sent packets, so the counts below are compared with
  // these baselines and not with zero.
  const uint64_t events = sent(0, true), state = sent(1, false);
  View(H()).RPC(kPose, RpcTarget::Others, Vec3(7, 2, 3));
  View(H()).RPC(kPose, RpcTarget::Others, Vec3(1, 2, 3));
  View(H()).RPC(kSay, RpcTarget::Others, "hi", 1);
  // The one say call makes two packets, one per client, and they leave at once without waiting for
  // a step.
  EXPECT_EQ(sent(0, true), events + 2);
  EXPECT_EQ(sent(1, false), state) << "state waits for the end of the host's frame";
  // Steps the host alone, so the new packets can be counted at the end of its frame before the
  // clients run.
  H().Step();
  EXPECT_EQ(sent(1, false), state + 2) << "one state packet to each client, with the latest pose only";
  s.Step(2);
  // The pose was called first but arrives last, because it waited for the end of the frame while
  // "hi" did not. The pose with x = 7 was replaced by the one with x = 1 and never sent.
  EXPECT_EQ(Probe(C1()).calls, (std::vector<std::string>{"hi:1", "pose:1"}));

  // A client's state relayed by the host keeps its delivery; a link losing every unreliable
  // packet still delivers every event, in order.
  s.hub().SetLoseUnreliable(true);
  for (World* w : {&H(), &C1(), &C2()}) Probe(*w).calls.clear();
  View(C1()).RPC(kPose, RpcTarget::Others, Vec3(4, 0, 0));
  View(C1()).RPC(kSay, RpcTarget::Others, "a", 1);
  View(C1()).RPC(kSay, RpcTarget::Others, "b", 2);
  s.Step(2);
  EXPECT_EQ(Probe(H()).calls, (std::vector<std::string>{"a:1", "b:2"}));
  EXPECT_EQ(Probe(C2()).calls, (std::vector<std::string>{"a:1", "b:2"}));
}

// A peer that speaks raw packets to the host, as a modified client could.
class RawPeer {
 public:
  // Uses EXPECT because ASSERT returns from the function, which a constructor does not allow.
  RawPeer(LoopbackSession& s) : t_(s.hub().MakeTransport()) {
    std::string error;
    EXPECT_TRUE(t_->Connect("127.0.0.1", s.port(), error));
  }
  // Hands the bytes straight to the transport, so none of the sending checks in NetworkView or
  // Network apply and the host has to judge the packet itself.
  void Send(const std::vector<uint8_t>& bytes) { t_->Send(0, bytes, true, 0); }

 private:
  std::unique_ptr<net::Transport> t_;
};

// The origin is merely what the packet claims. The target is fixed to Others, so a call the host
// wrongly accepted would show up on both clients as well.
std::vector<uint8_t> CallPacket(int origin, int view, const char* name, ValueList args, int prefix = 0) {
  net::RpcMsg m;
  m.origin = origin;
  m.viewID = view;
  m.target = static_cast<uint8_t>(RpcTarget::Others);
  m.name = name;
  m.args = std::move(args);
  return net::Encode(net::Packet{prefix, m});
}

TEST_F(NetTest, ForgedAndMalformedPacketsChangeNothing) {
  RawPeer raw(s);
  s.Step(1);
  // The raw end counts as a third connection and becomes peer 3, the number the expected log lines
  // below name.
  ASSERT_EQ(Net(H()).connections().size(), 3u);
  std::vector<uint8_t> nan = CallPacket(0, 1, "say", {std::string("x"), int32_t(1)});
  // Overwrite the int argument's bytes with a float tag and NaN payload.
  nan[nan.size() - 5] = uint8_t(ValueType::Float);
  // The packet ends with the int argument: a tag byte at size - 5, then four value bytes, lowest
  // first. Writing 00 00 c0 7f there gives 0x7fc00000, which is a float NaN. This depends on the
  // arguments being encoded last.
  nan[nan.size() - 1] = 0x7f, nan[nan.size() - 2] = 0xc0, nan[nan.size() - 3] = 0, nan[nan.size() - 4] = 0;
  std::vector<uint8_t> truncated = CallPacket(0, 1, "say", {std::string("x"), int32_t(1)});
  // Cuts off two of the last argument's four value bytes, so the packet ends in the middle of a
  // value.
  truncated.resize(truncated.size() - 2);
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  // The first row claims origin 0, the host, yet the refusal must name peer 3: the rule is checked
  // against the connection and not against the packet's own claim.
  std::vector<Case> cases = {
      {"forged host origin", CallPacket(0, 1, "hostOnly", {int32_t(1)}), "from peer 3 to view 1: only the host may send it"},
      {"unknown view", CallPacket(0, 999, "say", {std::string("x"), int32_t(1)}), "to view 999: no object has that view id"},
      {"too few arguments", CallPacket(0, 1, "say", {std::string("x")}), "1 arguments where the handler takes 2"},
      {"wrong type", CallPacket(0, 1, "say", {int32_t(1), int32_t(1)}), "argument 1 is"},
      {"NaN", nan, "refused a packet from peer 3: float is NaN"},
      {"truncated", truncated, "refused a packet from peer 3: truncated"},
      {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "refused a packet from peer 3"},
  };
  for (const Case& c : cases) {
    H().log().ClearCapture();
    raw.Send(c.bytes);
    s.Step(2);
    EXPECT_TRUE(H().log().ContainsFragment(c.logged)) << c.label;
    s.Step(60);  // past the refusal log's one line a second per peer and reason
    for (World* w : {&H(), &C1(), &C2()}) EXPECT_TRUE(Probe(*w).calls.empty()) << c.label << " reached " << w->settings().name;
  }
  // The same connection still works for a well-formed call.
  raw.Send(CallPacket(0, 1, "say", {std::string("ok"), int32_t(1)}));
  s.Step(2);
  EXPECT_EQ(Probe(H()).calls, std::vector<std::string>{"ok:1"});
  // The packet claimed origin 0, but client 1 sees sender 3, so the host replaces the claim with
  // the connection's peer number when it relays.
  EXPECT_EQ(Probe(C1()).senders, std::vector<int>{3});
}

TEST_F(NetTest, LateJoinersGetBufferedCreationsAndCallsUntilRemoved) {
  GameObject* kept = Net(H()).Instantiate("Crate", Vec3(1, 2, 3), Quat(1, 0, 0, 0), 2);
  GameObject* gone = Net(H()).Instantiate("Crate", Vec3(0), Quat(1, 0, 0, 0), 2);
  ASSERT_TRUE(kept && gone);
  int keptID = kept->GetComponent<NetworkView>()->viewID();
  int goneID = gone->GetComponent<NetworkView>()->viewID();
  EXPECT_EQ(kept->GetComponent<NetworkView>()->group, 2);
  EXPECT_EQ(kept->GetComponent<NetProbe>()->events, std::vector<std::string>{"created by 0"});
  // Of these two calls on the door, a late joiner should see just the buffered one.
  View(H()).RPC(kSay, RpcTarget::AllBuffered, "buffered", 1);
  View(H()).RPC(kSay, RpcTarget::Others, "unbuffered", 2);
  kept->GetComponent<NetworkView>()->RPC(kCount, RpcTarget::OthersBuffered, 7);
  s.Step(2);

  // The return type is spelled out because a lambda would otherwise deduce World and try to copy
  // it. The new world is filled before it connects, so replayed calls find their door.
  auto join = [&]() -> World& {
    World& w = s.AddClient();
    Populate(w);
    EXPECT_TRUE(s.Connect(s.clientCount() - 1));
    s.Step(2);
    return w;
  };
  World& late = join();
  EXPECT_EQ(Probe(late).calls, std::vector<std::string>{"buffered:1"});
  ASSERT_NE(Net(late).FindView(keptID), nullptr);
  ASSERT_NE(Net(late).FindView(goneID), nullptr);
  EXPECT_EQ(Net(late).FindView(keptID)->gameObject().transform().position(), Vec3(1, 2, 3));
  // This also checks the replay order: the crate's creation has to come before the call on it, or
  // the call would find no such view.
  EXPECT_EQ(Net(late).FindView(keptID)->gameObject().GetComponent<NetProbe>()->calls, std::vector<std::string>{"7"});

  // Destroying through the network removes the object everywhere and its creation from the buffer.
  Net(H()).Destroy(*gone);
  // Drops the buffered calls of the door's view alone; the crate's buffered "7" has to survive, as
  // the next joiner shows.
  Net(H()).RemoveRPCs(View(H()));
  s.Step(2);
  // Both crates share the name "Crate(Clone)", so this shows that one is left; the lookups by id
  // below show that it is the right one.
  for (World* w : {&H(), &C1(), &C2(), &late}) EXPECT_EQ(w->Find("Crate(Clone)") != nullptr, true);
  EXPECT_EQ(Net(C1()).FindView(goneID), nullptr);
  EXPECT_EQ(Net(late).FindView(goneID), nullptr);

  World& later = join();
  EXPECT_TRUE(Probe(later).calls.empty());
  EXPECT_EQ(Net(later).FindView(goneID), nullptr);
  ASSERT_NE(Net(later).FindView(keptID), nullptr);
  EXPECT_EQ(Net(later).FindView(keptID)->gameObject().GetComponent<NetProbe>()->calls, std::vector<std::string>{"7"});

  // The kept crate was created in group 2 and its call was sent through its view in that group, so
  // this empties the buffer of both.
  Net(H()).RemoveRPCsInGroup(2);
  World& last = join();
  EXPECT_EQ(Net(last).FindView(keptID), nullptr);
  EXPECT_EQ(Net(H()).bufferedCount(), 0u);
}

TEST_F(NetTest, ClientCreationsAreRelayedAndCheckedByTheHost) {
  GameObject* mine = Net(C2()).Instantiate("Crate", Vec3(0), Quat(1, 0, 0, 0), 0);
  ASSERT_NE(mine, nullptr);
  int id = mine->GetComponent<NetworkView>()->viewID();
  s.Step(2);
  ASSERT_NE(Net(C1()).FindView(id), nullptr);
  EXPECT_EQ(Net(C1()).FindView(id)->gameObject().GetComponent<NetProbe>()->events, std::vector<std::string>{"created by 2"});
  // A client may not destroy what it does not own.
  Net(C1()).Destroy(Net(C1()).FindView(id)->gameObject());
  s.Step(2);
  EXPECT_NE(Net(H()).FindView(id), nullptr);
  // The refusal is logged by the client that tried, so its own Network stops the request.
  EXPECT_TRUE(C1().log().ContainsFragment("only its owner or the host may"));
  // Its owner may.
  Net(C2()).Destroy(*mine);
  s.Step(2);
  EXPECT_EQ(Net(H()).FindView(id), nullptr);
  EXPECT_EQ(Net(C1()).FindView(id), nullptr);
  // The host had buffered the client's creation for late joiners; destroying the crate has to take
  // that entry out too.
  EXPECT_EQ(Net(H()).bufferedCount(), 0u);

  // A creation claiming another peer's id range is refused.
  RawPeer raw(s);
  s.Step(1);
  net::InstantiateMsg forged;
  forged.templateName = "Crate";
  // Peer 3 should use ids from its own block, so an id from another block is refused before any
  // object is made.
  forged.viewIDs = {Network::kSceneIdLimit};  // the host's range
  auto bytes = net::Encode(net::Packet{0, forged});
  s.hub().MakeTransport();  // an unconnected extra end must not disturb anything
  raw.Send(bytes);
  s.Step(2);
  EXPECT_TRUE(H().log().ContainsFragment("outside the range of peer 3"));
  EXPECT_EQ(Net(H()).FindView(Network::kSceneIdLimit), nullptr);
}

TEST_F(NetTest, PausedQueueHoldsMessagesInOrder) {
  Net(C1()).SetMessageQueueRunning(false);
  for (int i = 1; i <= 3; ++i) View(H()).RPC(kCount, RpcTarget::Others, i);
  s.Step(3);
  EXPECT_TRUE(Probe(C1()).calls.empty());
  EXPECT_EQ(Probe(C2()).calls, (std::vector<std::string>{"1", "2", "3"}));
  // Sent while client 1 is still paused, so the three held calls must be delivered ahead of this
  // one for the order to come out as 1, 2, 3, 4.
  View(H()).RPC(kCount, RpcTarget::Others, 4);
  Net(C1()).SetMessageQueueRunning(true);
  s.Step(2);
  EXPECT_EQ(Probe(C1()).calls, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(NetTest, DisabledGroupSendsNothing) {
  Net(H()).SetSendingEnabled(0, false);
  View(H()).RPC(kCount, RpcTarget::All, 1);
  // A disabled group blocks buffering as well as sending, which is why bufferedCount stays 0
  // below.
  View(H()).RPC(kCount, RpcTarget::OthersBuffered, 2);
  View(C1()).RPC(kCount, RpcTarget::Others, 3);  // the host relays nothing of group 0 either
  s.Step(2);
  // "1" is the host's own local run of All, which needs no sending; "3" came in from client 1,
  // since the setting was changed on the host alone.
  EXPECT_EQ(Probe(H()).calls, (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(Probe(C2()).calls.empty());
  EXPECT_EQ(Net(H()).bufferedCount(), 0u);
  Net(H()).SetSendingEnabled(0, true);
  View(H()).RPC(kCount, RpcTarget::Others, 4);
  s.Step(2);
  // Calls 1 to 3 were dropped and not held back, so enabling the group again brings just the new
  // one.
  EXPECT_EQ(Probe(C2()).calls, std::vector<std::string>{"4"});
}

TEST_F(NetTest, ConnectionEventsReachComponents) {
  EXPECT_EQ(Probe(H()).connected, (std::vector<int>{1, 2}));
  EXPECT_EQ(Probe(H()).events, std::vector<std::string>{"server"});
  EXPECT_EQ(Probe(C1()).events, std::vector<std::string>{"connected"});

  Net(C1()).Disconnect();
  s.Step(2);
  EXPECT_EQ(Probe(H()).disconnected, std::vector<int>{1});
  EXPECT_EQ(Probe(C1()).events.back(), "disconnected");
  EXPECT_TRUE(Net(C1()).isOffline());
  EXPECT_EQ(Net(H()).connections(), std::vector<int>{2});

  Net(H()).CloseConnection(2, true);
  s.Step(2);
  EXPECT_EQ(Probe(H()).disconnected, (std::vector<int>{1, 2}));
  EXPECT_EQ(Probe(C2()).events.back(), "disconnected");

  s.hub().MakeTransport();
  std::string error;
  // Connect returns true although nobody listens on that port; the failure arrives later as an
  // event, once the world has stepped.
  ASSERT_TRUE(Net(C1()).Connect("127.0.0.1", 25999, error));
  s.Step(2);
  EXPECT_EQ(Probe(C1()).events.back(), "failed: Connection to 127.0.0.1:25999 failed: no host is listening");
  ASSERT_TRUE(s.Connect(0));
  // Peers 1 and 2 have been handed out and closed, so the returning client becomes 3. Anything
  // that remembers an old number cannot mistake it for the newcomer.
  EXPECT_EQ(Net(C1()).localPeer(), 3) << "peer numbers are not reused";

  Net(H()).Disconnect();
  s.Step(2);
  EXPECT_EQ(Probe(H()).events.back(), "disconnected");
  EXPECT_EQ(Probe(C1()).events.back(), "disconnected");
  EXPECT_TRUE(Net(C1()).isOffline());
}

TEST_F(NetTest, HostDestroysObjectsOfALeavingPeer) {
  GameObject* c1Crate = Net(C1()).Instantiate("Crate", Vec3(0), Quat(1, 0, 0, 0), 0);
  int id = c1Crate->GetComponent<NetworkView>()->viewID();
  s.Step(2);
  ASSERT_NE(Net(C2()).FindView(id), nullptr);
  // Client 1 is still connected; the test makes the host's cleanup calls itself. This overload
  // takes a peer number and clears what that peer had buffered, while DestroyPlayerObjects removes
  // its live objects.
  Net(H()).RemoveRPCs(1);
  Net(H()).DestroyPlayerObjects(1);
  s.Step(2);
  EXPECT_EQ(Net(H()).FindView(id), nullptr);
  EXPECT_EQ(Net(C2()).FindView(id), nullptr);
  EXPECT_EQ(Net(H()).bufferedCount(), 0u);
}

}  // namespace
