// The player identity, the save key and the record's one-line text form.
#include <chrono>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "game/items/ItemText.h"
#include "game/save/PlayerSave.h"
#include "game/save/SaveText.h"

namespace gorrim {

namespace {

constexpr char kRecordSeparator = '^';

// Wraps like a 32-bit signed value and prints its bits, as the identity always did: a run
// longer than about 36 minutes turns the microsecond count negative, and its text is then
// the two's-complement digits rather than a minus sign.
std::string Hex32(double value) {
  const auto wide = static_cast<int64_t>(std::llround(value));
  return fmt::format("{:X}", static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

std::string PlayerSave::GetUniqueID() {
  using namespace std::chrono;
  // Seconds from 1970-01-01 08:00:00 UTC: the identities made by earlier builds count from
  // there, and the first part keeps its meaning across builds.
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count() - 8.0 * 3600.0;
  const double runMicros = duration<double>(steady_clock::now() - kProgramStart).count() * 1'000'000.0;
  // A clock-seeded generator of its own: the world's generator repeats for a given --seed,
  // and two installations must not draw the same identity.
  static std::mt19937_64 rng(static_cast<uint64_t>(high_resolution_clock::now().time_since_epoch().count()) ^
                             std::random_device{}());
  const uint64_t draw = rng() % 1'000'000'000ull;
  return Hex32(seconds) + "-" + Hex32(runMicros) + "-" + fmt::format("{:X}", draw);
}

std::string PlayerSave::SaveKey(std::string_view uid, std::string_view level, std::string_view characterKey,
                                std::string_view playerName) {
  std::string key;
  key.reserve(uid.size() + level.size() + characterKey.size() + playerName.size() + 3);
  key.append(uid).append("_").append(level).append("_").append(characterKey).append("_").append(playerName);
  return key;
}

bool PlayerSave::ValidIdentity(std::string_view uid) {
  if (uid.empty() || uid.size() > kMaxIdentityBytes) return false;
  for (char c : uid) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> PlayerSave::PlayerSaveDataText(const PlayerSaveData& r) {
  const std::string_view strings[] = {r.UID, r.PlayerName, r.ItemData, r.EquipData, r.Position, r.LevelName, r.CharacterKey};
  for (std::string_view s : strings)
    if (s.find(kRecordSeparator) != std::string_view::npos) return std::nullopt;
  std::string text = fmt::format("{}^{}^{}^{}^{}^{}^{}^{}^{}^{}^{}", r.UID, r.PlayerName, r.ItemData, r.EquipData, r.FPSItemIndex,
                                 r.Position, r.LevelName, r.Food, r.Water, r.Health, r.CharacterKey);
  if (text.size() > kMaxRecordBytes) return std::nullopt;
  return text;
}

std::optional<PlayerSaveData> PlayerSave::GetSaveDataFromText(std::string_view dataText) {
  if (dataText.size() > kMaxRecordBytes) return std::nullopt;
  const std::vector<std::string_view> parts = item_text::Split(dataText, kRecordSeparator);
  // Fewer parts would shift every later field into the wrong place, more would mean a field
  // held the separator: either way the record is not what was saved, and nothing of it is used.
  if (parts.size() != kRecordParts) return std::nullopt;
  PlayerSaveData r;
  r.UID = parts[0];
  r.PlayerName = parts[1];
  r.ItemData = parts[2];
  r.EquipData = parts[3];
  r.FPSItemIndex = save_text::ParseIntOrZero(parts[4]);
  r.Position = parts[5];
  r.LevelName = parts[6];
  r.Food = save_text::ParseIntOrZero(parts[7]);
  r.Water = save_text::ParseIntOrZero(parts[8]);
  r.Health = save_text::ParseIntOrZero(parts[9]);
  r.CharacterKey = parts[10];
  return r;
}

}  // namespace gorrim
