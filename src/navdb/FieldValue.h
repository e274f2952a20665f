#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestra {

// One decoded field of a binary database row. The kinds follow the field types of the table
// directory (1 integer ... 7 string reference).
class FieldValue {
 public:
  virtual ~FieldValue() = default;
  virtual int GetType() const = 0;
  // The stored bytes; returns their count.
  virtual size_t GetBytes(std::vector<uint8_t>& buffer) const = 0;
  virtual void SetBytes(const uint8_t* bytes, size_t length) = 0;
  virtual std::string Format() const = 0;
  virtual std::string FormatDisplay() const { return Format(); }

  // The value as a number: the integer, the scaled value, or the little-endian value of up to
  // four blob bytes; 0 for texts.
  virtual double Number() const = 0;
  // The text of a string field; empty for the other kinds.
  virtual const std::string& Text() const;

  // An empty value of a field type 1 to 7; null for any other number.
  static std::unique_ptr<FieldValue> Make(int type);
};

class IntegerValue final : public FieldValue {
 public:
  int GetType() const override { return 1; }
  size_t GetBytes(std::vector<uint8_t>& buffer) const override;
  void SetBytes(const uint8_t* bytes, size_t length) override;
  std::string Format() const override;
  double Number() const override { return value; }
  int32_t value = 0;
};

class BlobValue final : public FieldValue {
 public:
  int GetType() const override { return 2; }
  size_t GetBytes(std::vector<uint8_t>& buffer) const override;
  void SetBytes(const uint8_t* bytes, size_t length) override;
  std::string Format() const override;
  // The bytes as characters with bit 7 cleared, up to the first NUL.
  std::string FormatDisplay() const override;
  double Number() const override;
  std::vector<uint8_t> bytes;
};

// Type 3: the text is resolved through the string pool when the row is decoded.
class StringValue final : public FieldValue {
 public:
  int GetType() const override { return 3; }
  size_t GetBytes(std::vector<uint8_t>& buffer) const override;
  void SetBytes(const uint8_t* bytes, size_t length) override;
  std::string Format() const override { return text; }
  double Number() const override { return 0.0; }
  const std::string& Text() const override { return text; }
  std::string text;
};

// Types 4, 5 and 6: a signed 32-bit number with a fixed scale.
class ScaledValue final : public FieldValue {
 public:
  explicit ScaledValue(int type);
  int GetType() const override { return type_; }
  size_t GetBytes(std::vector<uint8_t>& buffer) const override;
  void SetBytes(const uint8_t* bytes, size_t length) override;
  std::string Format() const override;
  double Number() const override { return raw * scale_; }
  int32_t raw = 0;

 private:
  int type_;
  double scale_;
};

// Type 7: the pool offset is kept; the text is fetched only when asked for.
class StringRefValue final : public FieldValue {
 public:
  int GetType() const override { return 7; }
  size_t GetBytes(std::vector<uint8_t>& buffer) const override;
  void SetBytes(const uint8_t* bytes, size_t length) override;
  std::string Format() const override { return std::to_string(offset); }
  double Number() const override { return offset; }
  uint32_t offset = 0;
};

}  // namespace kestra
