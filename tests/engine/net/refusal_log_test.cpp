/*
 * Feeds one refusal log a burst from two peers at hand-picked times and checks which refusals
 * become log lines and which are only counted.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/RefusalLog.h"

using namespace gorrim;

TEST(RefusalLog, OneLineAPeerAndReasonASecondWithTheCountLeftOut) {
  Log log;
  const LogLevel was = Log::ConsoleLevel();
  Log::SetConsoleLevel(LogLevel::Off);
  RefusalLog r;
  for (int i = 0; i < 100; ++i) r.Refuse(log, 10.0 + i * 0.005, 1, "too fast", "", "Network: refused a packet from peer 1");
  r.Refuse(log, 10.2, 2, "too fast", "", "Network: refused a packet from peer 2");    // another peer
  r.Refuse(log, 10.3, 1, "bad", "note", "Network: dropped call 'note' from peer 1");  // another reason
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(r.suppressed(1, "too fast", ""), 99);
  // 11.1 is over a second after the first line at 10.0, so this call writes again and reports the
  // 99 held back from the loop's 100.
  r.Refuse(log, 11.1, 1, "too fast", "", "Network: refused a packet from peer 1");
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines().back().text, "Network: refused a packet from peer 1 (99 more like it refused in the last second)");
  EXPECT_EQ(r.total(1), 102);
  r.ForgetPeer(1);
  EXPECT_EQ(r.total(1), 0);
  EXPECT_EQ(r.kinds(), 1u);
  Log::SetConsoleLevel(was);
}
