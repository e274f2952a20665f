/*
 * Wraps Qt's XML stream reader for the plan formats stored as XML. A caller moves to the root,
 * walks the children, reads attributes and text, and calls Finish so that the rest of the document
 * is checked too. Problems found here and the reader's own errors end up in one stored message,
 * and the first one stays.
 */
#include "exchange/XmlInput.h"

#include <cmath>

#include "core/AnsiText.h"

namespace kestra {

namespace {

// Entities are refused with the declaration that would define them; this is the second fence.
constexpr int kEntityExpansionLimit = 64;

}  // namespace

// data_ is declared before reader_ and so is initialised first. It holds its own copy of the
// bytes, which the caller may then release.
XmlInput::XmlInput(std::string_view bytes, std::string fileName)
    : data_(bytes.data(), static_cast<qsizetype>(bytes.size())), reader_(data_), fileName_(std::move(fileName)) {
  reader_.setEntityExpansionLimit(kEntityExpansionLimit);
}

bool XmlInput::Root(const char* name, const char* formatName) {
  while (!reader_.atEnd()) {
    const QXmlStreamReader::TokenType token = reader_.readNext();
    if (token == QXmlStreamReader::DTD) {
      Fail("a document type declaration is not allowed in a plan file");
      return false;
    }
    if (token == QXmlStreamReader::StartElement) {
      if (Is(name)) return true;
      Fail(std::string("not a ") + formatName + " file (its first element is <" + ToEngineText(Name()) + ">, not <" +
           name + ">)");
      return false;
    }
  }
  // An empty file or one of only a declaration ends early for the reader: it holds nothing.
  if (error_.empty() && (!reader_.hasError() || reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError))
    Fail(std::string("not a ") + formatName + " file (it holds no XML element)");
  return false;
}

// Attributes belong to the start tag the reader stands on, so they must be read before Text, Skip
// or NextChild moves on.
std::optional<QString> XmlInput::Attribute(const char* name) const {
  const QXmlStreamAttributes attributes = reader_.attributes();
  for (const QXmlStreamAttribute& a : attributes)
    if (a.name() == QLatin1String(name)) return a.value().toString();
  return std::nullopt;
}

QString XmlInput::Text() { return reader_.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }

std::optional<double> XmlInput::Number(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

void XmlInput::Fail(const std::string& what, int line) {
  if (error_.empty()) error_ = fileName_ + ":" + std::to_string(line > 0 ? line : Line()) + ": " + what;
}

// Turns a pending reader error into the stored message, which is why Error() calls it before
// returning the text.
bool XmlInput::Failed() {
  if (error_.empty() && reader_.hasError()) {
    if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
      Fail("the file ends in the middle of the XML");
    else
      Fail("not well-formed XML: " + ToEngineText(reader_.errorString()));
  }
  return !error_.empty();
}

bool XmlInput::Finish() {
  while (!Failed() && !reader_.atEnd()) {
    if (reader_.readNext() == QXmlStreamReader::DTD) Fail("a document type declaration is not allowed in a plan file");
  }
  return !Failed();
}

std::string XmlInput::Error() {
  Failed();
  return error_;
}

std::string ToEngineText(const QString& text) { return Utf8ToAnsi(text.toUtf8().toStdString()); }

QString FromEngineText(std::string_view text) {
  // XML has no place for control characters; a name read from a text file may hold some.
  std::string printable;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') printable += c;
  return QString::fromStdString(AnsiToUtf8(printable));
}

}  // namespace kestra
