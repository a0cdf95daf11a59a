/*
 * Hands web addresses to an external opener program and watches how it ends. Open starts it
 * without waiting and keeps its process id; OnUpdate polls that id, and a failed start or a bad
 * exit goes to Report.
 */
#include "game/menus/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

extern char** environ;

namespace gorrim {

#ifndef GORRIM_LINK_VIDEO
#define GORRIM_LINK_VIDEO "https://gorrim.example/video"
#endif
#ifndef GORRIM_LINK_CHAT
#define GORRIM_LINK_CHAT "https://gorrim.example/chat"
#endif
#ifndef GORRIM_LINK_CHANNEL
#define GORRIM_LINK_CHANNEL "https://gorrim.example/channel"
#endif

void links::youtubePellam() { Open(GORRIM_LINK_VIDEO); }
void links::discord() { Open(GORRIM_LINK_CHAT); }
void links::telegram() { Open(GORRIM_LINK_CHANNEL); }
void links::channel() { Open(GORRIM_LINK_CHANNEL); }

void links::Report(const std::string& address) {
  const std::string why = "No browser could be started to open " + address;
  world().log().Warning(why);
  if (Text* t = Status.get()) t->text = why;
}

bool links::Open(const std::string& address) {
  // The argument list starts with the program's own name and must end with a null pointer.
  std::vector<char*> argv{Opener.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, Opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    Report(address);
    return false;
  }
  // Only the newest opener is followed; WNOHANG keeps this from blocking on the previous one.
  if (child_ > 0) waitpid(child_, nullptr, WNOHANG);
  child_ = pid;
  opening_ = address;
  world().log().Info("Opening " + address);
  return true;
}

void links::OnUpdate() {
  if (child_ <= 0) return;
  int status = 0;
  // waitpid returns 0 while the opener still runs, so the check repeats next update.
  if (waitpid(child_, &status, WNOHANG) != child_) return;
  child_ = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Report(opening_);
}

void links::OnDestroy() {
  if (child_ > 0) waitpid(child_, nullptr, WNOHANG);
}

}  // namespace gorrim
