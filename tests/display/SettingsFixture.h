#pragma once
#include <memory>

#include "core/SettingsStore.h"
#include "support/TempFolder.h"

namespace kestra::test {

// A settings store on a kestra.ini of its own, with a profile that is not the user's.
struct SettingsFixture {
  SettingsFixture() : store(std::make_unique<ProfileStore>(home.File("profile.ini"))) {
    store.Open("kestra.ini", dir.Path());
  }
  TempFolder dir;
  TempFolder home;
  SettingsStore store;
};

}  // namespace kestra::test
