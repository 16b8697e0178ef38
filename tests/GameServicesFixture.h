#pragma once
// An engine with the services the game's components reach for: an in-memory
// store as the current one, tweens, sequences, scripted input and a 540x960
// portrait screen.
#include <memory>

#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/sequence/Sequence.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"

class GameServicesTest : public EngineTest {
protected:
    void SetUp() override {
        store_ = platform::KeyValueStore::OpenInMemory();
        platform::KeyValueStore::SetCurrent(store_.get());
        platform::Tween::Init(2000);
        platform::Tween::Attach(engine());
        platform::Sequences::Attach(engine());
        platform::Input::Reset();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::Input::SetSource(input_);
        platform::Input::Attach(engine());
        platform::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        platform::Input::Reset();
        platform::KeyValueStore::SetCurrent(nullptr);
    }

    std::unique_ptr<platform::KeyValueStore> store_;
    std::shared_ptr<platform::ScriptedInputSource> input_;
};
