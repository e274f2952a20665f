#pragma once
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

// One XML file of another program, read through Qt's stream reader with what no plan file
// needs refused: a document type declaration (and with it every entity of its own). The first
// problem stops the reading; Error() then says where ("trip.gpx:12: ...").
class XmlInput {
 public:
  XmlInput(std::string_view bytes, std::string fileName);

  // Moves to the root element; false (with the error) when there is none or it is not `name`.
  bool Root(const char* name, const char* formatName);
  // The next child element of the current one; false at the current element's end or after
  // an error.
  bool NextChild() { return !Failed() && reader_.readNextStartElement(); }
  // The current element's local name is `name` (namespaces are not compared: files of
  // several versions of a format use several).
  bool Is(const char* name) const { return reader_.name() == QLatin1String(name); }
  QString Name() const { return reader_.name().toString(); }
  std::optional<QString> Attribute(const char* name) const;
  // The current element's text (elements inside it are skipped); moves past its end.
  QString Text();
  // Moves past the current element's end, with everything inside it.
  void Skip() { reader_.skipCurrentElement(); }

  // A number of the text (C locale, finite); nullopt when the text is not one.
  static std::optional<double> Number(const QString& text);

  // Reports a problem at the current line (or at `line`); only the first one is kept.
  void Fail(const std::string& what, int line = 0);
  // True after a problem, the reader's own included.
  bool Failed();
  // Reads to the document's end, so that a file cut short is noticed; false on a problem.
  bool Finish();
  std::string Error();
  int Line() const { return static_cast<int>(reader_.lineNumber()); }
  const std::string& FileName() const { return fileName_; }

 private:
  QByteArray data_;
  QXmlStreamReader reader_;
  std::string fileName_;
  std::string error_;
};

// Engine text (Windows-1252) of a file's text, and the other way for writing (without control
// characters, which XML cannot hold).
std::string ToEngineText(const QString& text);
QString FromEngineText(std::string_view text);

}  // namespace kestra
