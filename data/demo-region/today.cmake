# Writes today's date (YYYYMMDD) to OUT when it differs from what the file holds, so that the
# demo database is compiled again once a day and never ships expired from a build.
string(TIMESTAMP today "%Y%m%d")
set(previous "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" previous)
endif()
if(NOT previous STREQUAL today)
  file(WRITE "${OUT}" "${today}")
endif()
