/*
 * Checks how a device identifier is found: from a kept file, else from a hash of the machine id,
 * else at random. Each test works in scratch folders, passing its own list of machine id files to
 * Resolve, so the real machine's id plays no part.
 */
#include "engine/DeviceId.h"
#include "engine/Log.h"

#include "engine/ScratchDir.h"

#include <gtest/gtest.h>

#include <regex>

using Engine::DeviceId;

namespace {

const std::regex HexId("[0-9a-f]{32}");

class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        ScratchDir::Write(MachineId(), "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    }
    void TearDown() override { Engine::Log::SetQuiet(false); }

    std::filesystem::path MachineId() const { return _machine / "machine-id"; }
    std::filesystem::path Kept() const { return _data / DeviceId::FileName; }

    // Two folders, so the kept identifier and the machine id can be changed or removed separately.
    ScratchDir _data, _machine;
};

TEST_F(DeviceIdTest, IsAStableHashOfTheMachineIdThatHidesIt) {
    std::string id = DeviceId::Resolve(_data.Path(), false, {MachineId()});
    EXPECT_TRUE(std::regex_match(id, HexId)) << id;
    EXPECT_NE(id, "3d1219c7c4c5404aaa1f6d2a48adfda4");
    EXPECT_FALSE(std::filesystem::exists(Kept())) << "persist=false writes nothing";

    // A fresh folder holds no kept identifier, so the equal result can come only from the machine
    // id.
    ScratchDir other;
    EXPECT_EQ(DeviceId::Resolve(other.Path(), true, {MachineId()}), id) << "same machine, same id";
    // The data folder is still empty because nothing was persisted, so the new machine id shows
    // through.
    ScratchDir::Write(MachineId(), "00000000000000000000000000000001");
    EXPECT_NE(DeviceId::Resolve(_data.Path(), false, {MachineId()}), id);
}

TEST_F(DeviceIdTest, TheKeptIdentifierOutlivesAChangedMachineId) {
    std::string id = DeviceId::Resolve(_data.Path(), true, {MachineId()});
    EXPECT_EQ(ScratchDir::Read(Kept()), id + "\n");
    // First an unusable machine id, then none at all; the kept file must win in both cases.
    ScratchDir::Write(MachineId(), "uninitialized\n");
    EXPECT_EQ(DeviceId::Resolve(_data.Path(), true, {MachineId()}), id);
    std::filesystem::remove(MachineId());
    EXPECT_EQ(DeviceId::Resolve(_data.Path(), true, {MachineId()}), id);
}

TEST_F(DeviceIdTest, WithoutAMachineIdARandomOneIsMadeOnceAndKept) {
    // A file that does not exist and a folder in place of a file: neither yields an id.
    std::vector<std::filesystem::path> none{_machine / "absent", _machine.Path()};
    EXPECT_FALSE(DeviceId::HasStableSource(_data.Path(), none));
    std::string id = DeviceId::Resolve(_data.Path(), true, none);
    EXPECT_TRUE(std::regex_match(id, HexId)) << id;
    EXPECT_TRUE(DeviceId::HasStableSource(_data.Path(), none));
    // A second random id would differ, so equality shows that the first was read back from the
    // file.
    EXPECT_EQ(DeviceId::Resolve(_data.Path(), true, none), id);
}

TEST_F(DeviceIdTest, ADamagedKeptFileIsSetAsideAndReplaced) {
    ScratchDir::Write(Kept(), "not an id");
    Engine::Log::Capture log;
    std::string id = DeviceId::Resolve(_data.Path(), true, {MachineId()});
    EXPECT_EQ(ScratchDir::Read(Kept()), id + "\n");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "is damaged"));
    auto kept = _data.FilesStartingWith("device-id.broken-");
    ASSERT_EQ(kept.size(), 1u);
    // The damaged text survives under the new name, so nothing is lost by the replacement.
    EXPECT_EQ(ScratchDir::Read(_data / kept[0]), "not an id");
}

} // namespace
