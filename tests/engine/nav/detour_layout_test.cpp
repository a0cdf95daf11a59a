// The navigation system writes Detour crowd agents' fields directly (engine/nav/detail/
// CrowdAgentEdits.cpp). These checks pin the agent as that file knows it, so that a Detour
// upgrade which moves, resizes, retypes or adds fields fails here instead of corrupting
// agents at run time. When one fails, review CrowdAgentEdits.cpp against the new Detour,
// then update the table.
#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>

namespace gorrim {
namespace {

// The fields that are written, and the types the writes assume.
static_assert(std::is_same_v<decltype(dtCrowdAgent::state), unsigned char>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::partial), bool>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::corridor), dtPathCorridor>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::boundary), dtLocalBoundary>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::topologyOptTime), float>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::nneis), int>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::npos), float[3]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::dvel), float[3]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::nvel), float[3]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::vel), float[3]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::cornerVerts), float[DT_CROWDAGENT_MAX_CORNERS * 3]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::cornerFlags), unsigned char[DT_CROWDAGENT_MAX_CORNERS]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::cornerPolys), dtPolyRef[DT_CROWDAGENT_MAX_CORNERS]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::ncorners), int>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::targetState), unsigned char>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::targetRef), dtPolyRef>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::targetPos), float[3]>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::targetPathqRef), dtPathQueueRef>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::targetReplan), bool>);
static_assert(std::is_same_v<decltype(dtCrowdAgent::targetReplanTime), float>);
// The states the writes set and the reads compare with.
static_assert(DT_CROWDAGENT_STATE_WALKING == 1 && DT_CROWDAGENT_TARGET_NONE == 0 && DT_CROWDAGENT_TARGET_VALID == 2 &&
              DT_PATHQ_INVALID == 0);

struct Field {
  const char* name;
  size_t offset, size;
};

#define GORRIM_FIELD(f) \
  Field { #f, static_cast < size_t>(reinterpret_cast <const char*>(&ag.f) - reinterpret_cast <const char*>(&ag)), sizeof(ag.f) }

TEST(DetourLayout, CrowdAgentIsTheOneTheEditsWereWrittenFor) {
  if (sizeof(void*) != 8 || sizeof(dtPolyRef) != 4)
    GTEST_SKIP() << "the table below is for 64-bit builds with 32-bit polygon refs";
  static const dtCrowdAgent ag{};
  // The fields in columns (laid out by hand):
  // clang-format off
  const Field expected[] = {
      {"active", 0, 1},         {"state", 1, 1},        {"partial", 2, 1},         {"corridor", 8, 40},
      {"boundary", 48, 308},    {"topologyOptTime", 356, 4}, {"neis", 360, 48},     {"nneis", 408, 4},
      {"desiredSpeed", 412, 4}, {"npos", 416, 12},      {"disp", 428, 12},         {"dvel", 440, 12},
      {"nvel", 452, 12},        {"vel", 464, 12},       {"params", 480, 40},       {"cornerVerts", 520, 48},
      {"cornerFlags", 568, 4},  {"cornerPolys", 572, 16}, {"ncorners", 588, 4},    {"targetState", 592, 1},
      {"targetRef", 596, 4},    {"targetPos", 600, 12}, {"targetPathqRef", 612, 4}, {"targetReplan", 616, 1},
      {"targetReplanTime", 620, 4},
  };
  // clang-format on
  // The fields in columns (laid out by hand):
  // clang-format off
  const Field actual[] = {
      GORRIM_FIELD(active),       GORRIM_FIELD(state),      GORRIM_FIELD(partial),        GORRIM_FIELD(corridor),
      GORRIM_FIELD(boundary),     GORRIM_FIELD(topologyOptTime), GORRIM_FIELD(neis),      GORRIM_FIELD(nneis),
      GORRIM_FIELD(desiredSpeed), GORRIM_FIELD(npos),       GORRIM_FIELD(disp),           GORRIM_FIELD(dvel),
      GORRIM_FIELD(nvel),         GORRIM_FIELD(vel),        GORRIM_FIELD(params),         GORRIM_FIELD(cornerVerts),
      GORRIM_FIELD(cornerFlags),  GORRIM_FIELD(cornerPolys), GORRIM_FIELD(ncorners),      GORRIM_FIELD(targetState),
      GORRIM_FIELD(targetRef),    GORRIM_FIELD(targetPos),  GORRIM_FIELD(targetPathqRef), GORRIM_FIELD(targetReplan),
      GORRIM_FIELD(targetReplanTime),
  };
  // clang-format on
  static_assert(std::size(expected) == std::size(actual));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].offset, expected[i].offset);
    EXPECT_EQ(actual[i].size, expected[i].size);
  }
  // A field added at the end, or inside the corridor or boundary, shows in the sizes.
  EXPECT_EQ(sizeof(dtCrowdAgent), 624u);
  EXPECT_EQ(sizeof(dtPathCorridor), 40u);
  EXPECT_EQ(sizeof(dtLocalBoundary), 308u);
}

#undef GORRIM_FIELD

}  // namespace
}  // namespace gorrim
