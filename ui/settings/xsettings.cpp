#include "ui/settings/xsettings.h"

namespace ui {
namespace {

/// Reads the property front to back; any read past its end fails, and
/// leaves the reader failed.
class XSettingsReader {
 public:
  XSettingsReader(std::span<const std::uint8_t> data, bool bigEndian)
      : data_(data), bigEndian_(bigEndian) {}

  bool Skip(std::size_t count) {
    if (failed_ || count > data_.size() - at_) {
      failed_ = true;
      return false;
    }
    at_ += count;
    return true;
  }
  std::optional<std::uint32_t> Card32() { return Number(4); }
  std::optional<std::uint16_t> Card16() {
    const auto value = Number(2);
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
  }
  std::optional<std::uint8_t> Card8() {
    const auto value = Number(1);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
  }
  /// `length` bytes of text, then the padding to a multiple of four.
  std::optional<std::string_view> PaddedText(std::size_t length) {
    const std::size_t start = at_;
    if (length > data_.size() - at_ || !Skip(length) || !Skip(PaddingOf(length))) {
      failed_ = true;
      return std::nullopt;
    }
    return std::string_view(reinterpret_cast<const char*>(data_.data() + start), length);
  }
  std::size_t Left() const { return data_.size() - at_; }

 private:
  static std::size_t PaddingOf(std::size_t length) { return (4 - length % 4) % 4; }

  std::optional<std::uint32_t> Number(std::size_t bytes) {
    const std::size_t start = at_;
    if (!Skip(bytes)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      const std::size_t index = bigEndian_ ? start + i : start + bytes - 1 - i;
      value = (value << 8) | data_[index];
    }
    return value;
  }

  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  bool bigEndian_;
  bool failed_ = false;
};

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColor = 2 };

// The smallest setting: type, pad, name length, an empty name, serial, and
// the smallest value (an integer's or an empty string's four bytes).
constexpr std::size_t kSmallestSetting = 1 + 1 + 2 + 4 + 4;

}  // namespace

std::optional<std::int32_t> XSettingsInteger(std::span<const std::uint8_t> data,
                                             std::string_view name) {
  if (data.size() < 12 || data.size() > kXSettingsMaxBytes) return std::nullopt;
  // The first byte names the byte order of every number after it, as
  // X's image byte orders do: 0 least significant first, 1 most.
  if (data[0] > 1) return std::nullopt;
  XSettingsReader reader(data, data[0] == 1);
  reader.Skip(4);   // byte order and three unused
  reader.Card32();  // serial
  const auto count = reader.Card32();
  if (!count || *count > reader.Left() / kSmallestSetting) return std::nullopt;

  std::optional<std::int32_t> found;
  bool duplicate = false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto type = reader.Card8();
    reader.Skip(1);
    const auto nameLength = reader.Card16();
    if (!type || !nameLength) return std::nullopt;
    const auto settingName = reader.PaddedText(*nameLength);
    if (!settingName || !reader.Card32()) return std::nullopt;  // last change serial
    std::optional<std::int32_t> integer;
    switch (*type) {
      case kInteger: {
        const auto value = reader.Card32();
        if (!value) return std::nullopt;
        integer = static_cast<std::int32_t>(*value);
        break;
      }
      case kString: {
        const auto length = reader.Card32();
        if (!length || !reader.PaddedText(*length)) return std::nullopt;
        break;
      }
      case kColor:
        // Red, blue, green and alpha, sixteen bits each.
        if (!reader.Skip(8)) return std::nullopt;
        break;
      default:
        return std::nullopt;  // an unknown type's length cannot be known
    }
    if (*settingName == name) {
      // A setting named twice says two things; neither can be trusted.
      duplicate = duplicate || found.has_value();
      found = integer;
      if (!integer) return std::nullopt;
    }
  }
  if (duplicate) return std::nullopt;
  return found;
}

}  // namespace ui
