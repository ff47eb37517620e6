/*
 * Builds settings properties byte by byte with PropertyWriter and checks that XSettingsInteger
 * finds the integer setting in either byte order. It must return nullopt when the setting is
 * missing, of another type, named twice, cut short, malformed or oversized. Desktop places string,
 * integer and colour entries around the setting, so the reader has to step over each type's layout
 * to reach it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/settings/xsettings.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// Writes a settings property as a manager does, in either byte order.
class PropertyWriter {
 public:
  explicit PropertyWriter(bool bigEndian) : bigEndian_(bigEndian) {
    // Byte 0 gives the order, 1 for big endian and 0 for little, followed by three unused bytes;
    // the serial sits at offset 4 and the setting count at 8, written as 0 here and patched by
    // Counted.
    bytes_ = {static_cast<std::uint8_t>(bigEndian ? 1 : 0), 0, 0, 0};
    Number(7, 4);  // serial
    countAt_ = bytes_.size();
    Number(0, 4);
  }
  PropertyWriter& Integer(const std::string& name, std::int32_t value) {
    Head(0, name);
    Number(static_cast<std::uint32_t>(value), 4);
    return Counted();
  }
  PropertyWriter& String(const std::string& name, const std::string& value) {
    Head(1, name);
    Number(static_cast<std::uint32_t>(value.size()), 4);
    Padded(value);
    return Counted();
  }
  PropertyWriter& Color(const std::string& name) {
    Head(2, name);
    for (int channel = 0; channel < 4; ++channel) Number(0xFFFF, 2);
    return Counted();
  }
  Bytes Take() const { return bytes_; }

 private:
  void Number(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  // Pads the whole buffer to a multiple of four. This pads the text itself, because each entry's
  // earlier fields end on a four-byte boundary: "Net/ThemeName" (13 bytes) gets 3 zeros.
  void Padded(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  void Head(std::uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    Number(static_cast<std::uint32_t>(name.size()), 2);
    Padded(name);
    Number(3, 4);  // last change serial
  }
  // Rewrites the count in place after each setting, so Take gives a property whose count matches
  // its entries at any point in the chain.
  PropertyWriter& Counted() {
    ++count_;
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian_ ? 8 * (3 - i) : 8 * i;
      bytes_[countAt_ + i] = static_cast<std::uint8_t>(count_ >> shift);
    }
    return *this;
  }

  bool bigEndian_;
  Bytes bytes_;
  std::size_t countAt_ = 0;
  std::uint32_t count_ = 0;
};

std::optional<std::int32_t> Animations(const Bytes& bytes) {
  return ui::XSettingsInteger(bytes, ui::kEnableAnimationsSetting);
}

/// A desktop's settings as GNOME's manager publishes them, around the one asked for.
Bytes Desktop(bool bigEndian, std::int32_t enableAnimations) {
  return PropertyWriter(bigEndian)
      .String("Net/ThemeName", "Adwaita")
      .Integer("Gtk/CursorBlinkTime", 1200)
      .Color("Gtk/ColorPalette")
      .Integer("Gtk/EnableAnimations", enableAnimations)
      .String("Gtk/FontName", "Cantarell 11")
      .Take();
}

TEST(XSettings, FindsTheIntegerInEitherByteOrderAmongSettingsOfEveryType) {
  for (const bool bigEndian : {false, true}) {
    // 0x7FFFFFFF checks that no byte of the top is lost, and -5 that the value comes back signed
    // from its unsigned wire form.
    for (const std::int32_t value : {0, 1, -5, 0x7FFFFFFF}) {
      EXPECT_EQ(Animations(Desktop(bigEndian, value)), value)
          << "big endian " << bigEndian << ", value " << value;
    }
  }
}

TEST(XSettings, SaysNothingWhereTheSettingIsMissingOrOfAnotherType) {
  // Names one character longer or shorter than the setting check that the whole name must match,
  // not a prefix.
  const Bytes cases[] = {
      PropertyWriter(false).Take(),
      PropertyWriter(false).Integer("Gtk/EnableAnimationsX", 0).Take(),
      PropertyWriter(false).Integer("Gtk/EnableAnimation", 0).Take(),
      PropertyWriter(true).String("Gtk/EnableAnimations", "0").Take(),
      PropertyWriter(true).Color("Gtk/EnableAnimations").Take(),
      // Named twice: which one the manager meant is unknown.
      PropertyWriter(false)
          .Integer("Gtk/EnableAnimations", 0)
          .Integer("Gtk/EnableAnimations", 1)
          .Take(),
  };
  for (const Bytes& bytes : cases) EXPECT_EQ(Animations(bytes), std::nullopt);
}

TEST(XSettings, EveryCutOfAPropertyIsRefusedWithoutReadingPastItsEnd) {
  // Each shorter copy lives in memory of exactly its own length, so a read
  // past it is a fault the sanitizers see.
  const Bytes whole = Desktop(false, 0);
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Animations(cut), std::nullopt) << "cut at " << length;
  }
}

TEST(XSettings, MalformedPropertiesSayNothing) {
  const Bytes good = Desktop(false, 0);
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes bytes = good;
    bytes[at] = value;
    return bytes;
  };
  Bytes oversized = good;
  oversized.resize(ui::kXSettingsMaxBytes + 1);
  struct Case {
    const char* What;
    Bytes Property;
  };
  // Offsets into Desktop(false, 0), little endian: the count is at 8 to 11, so 11 is its high
  // byte; the first setting's type is at 12 and its name length at 14 and 15; "Net/ThemeName",
  // padded to 16 bytes, starts at 16 and its serial at 32, so its string length's high byte is at
  // 39.
  const Case cases[] = {
      {"an unknown byte order", changed(0, 2)},
      {"more settings than the bytes hold", changed(8, 200)},
      {"a count beyond any size", changed(11, 0xFF)},
      {"an unknown type in the first setting", changed(12, 3)},
      {"a name longer than the property", changed(15, 0x7F)},
      {"a string longer than the property", changed(39, 0xF0)},
      {"more bytes than a manager writes", oversized},
  };
  for (const Case& c : cases) EXPECT_EQ(Animations(c.Property), std::nullopt) << c.What;
}

}  // namespace
