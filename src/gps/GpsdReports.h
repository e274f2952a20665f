#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

struct gps_data_t;

namespace kestra {

// gpsd's JSON reports turned into the NMEA sentences they stand for, so that every receiver
// gpsd reads (binary UBX, SiRF and Garmin protocols as well as NMEA) reaches the fix state
// through the same checks, queue and parser as a receiver's own sentences. A TPV (the fix)
// becomes an RMC and a GGA; a SKY (the satellites) a GSA for each system with the satellites
// it uses and the GSV cycles of each system. Other reports give nothing. The reports are read
// with gpsd's own client library. Not synchronised, except SawFix and HasNoReceiver.
class GpsdReports {
 public:
  GpsdReports();
  ~GpsdReports();
  GpsdReports(const GpsdReports&) = delete;
  GpsdReports& operator=(const GpsdReports&) = delete;

  // The sentences of one report (its JSON line without the line end), each ended by "\r\n";
  // empty for reports of other kinds and for lines that are no report.
  std::string Translate(std::string_view json);

  // A TPV has come.
  bool SawFix() const { return sawFix_.load(); }
  // gpsd's last list of devices was empty, and no fix came since.
  bool HasNoReceiver() const { return noDevices_.load() && !sawFix_.load(); }

 private:
  std::string FixSentences();
  std::string SkySentences();

  std::unique_ptr<gps_data_t> data_;
  int fixMode_ = 0;               // of the last TPV, for the GSA fix type
  int lastSatellitesUsed_ = -1;   // of the last SKY, for the GGA
  std::atomic<bool> sawFix_{false};
  std::atomic<bool> noDevices_{false};
};

}  // namespace kestra
