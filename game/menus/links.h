#pragma once
// Buttons that open the maker's pages in the system browser (xdg-open, run without a shell,
// the address its only argument). The addresses are settings of the build (CMake cache
// entries GORRIM_LINK_VIDEO, GORRIM_LINK_CHAT, GORRIM_LINK_CHANNEL). When no browser can be
// started (no xdg-open, or it ends with an error), `Status` and the log say so.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class Text;

class links : public Component {
 public:
  Ref<Text> Status;
  std::string Opener = "xdg-open";  // the program that hands an address to the browser (code only)

  void youtubePellam();
  void discord();
  void telegram();
  void channel();
  // Starts the opener for `address`; false (reported) when it could not be started.
  bool Open(const std::string& address);

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Report(const std::string& address);
  int child_ = -1;
  std::string opening_;
};

}  // namespace gorrim
