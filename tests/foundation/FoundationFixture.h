#pragma once
// An engine on virtual time with the tween, sequence and input phases
// attached, a fresh in-memory store as the current one, a scripted input
// source, and the cache folder in a temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "foundation/AppPaths.h"
#include "foundation/Messenger.h"
#include "foundation/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"

class FoundationTest : public EngineTest {
protected:
    FoundationTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("breakin_foundation_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        platform::AppPaths::SetDataDir((dir_ / "data").string());
        platform::AppPaths::SetCacheDir((dir_ / "cache").string());
        store_ = platform::KeyValueStore::OpenInMemory();
        platform::KeyValueStore::SetCurrent(store_.get());
        platform::Tween::Init(2000);
        platform::Tween::Attach(engine());
        platform::Sequences::Attach(engine());
        platform::Input::Reset();
        platform::Input::Attach(engine());
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::Input::SetSource(input_);
        platform::Random::Seed(1234);
        platform::Screen::SetNeverSleep(false);
        Common::Messenger::Clear();
        Common::Resources::Clear();
    }
    ~FoundationTest() override {
        platform::Input::Reset();
        platform::KeyValueStore::SetCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    platform::KeyValueStore& store() { return *store_; }
    // Replaces the current store (a persistent one for launch tests).
    void UseStore(std::unique_ptr<platform::KeyValueStore> s) {
        store_ = std::move(s);
        platform::KeyValueStore::SetCurrent(store_.get());
    }
    platform::ScriptedInputSource& input() { return *input_; }
    const std::filesystem::path& dir() const { return dir_; }
    // Frames of 1/60 s covering `seconds`, plus one.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60) + 1); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<platform::KeyValueStore> store_;
    std::shared_ptr<platform::ScriptedInputSource> input_;
};
