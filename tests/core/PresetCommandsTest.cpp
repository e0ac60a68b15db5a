/*
 * Tests the preset save and load commands of an Eq713kPluginInstance against files in a scratch
 * folder. PresetsUnderTest swaps the commands' replace question and failure reports for lambdas
 * that record into vectors and answer at once. Tests then call saveChosenFile or loadChosenFile
 * and compare file bytes or instance state with stateOf. A load sets automatable parameters before
 * the call returns, but settings such as SELECTED_CHANNEL arrive only through the message loop.
 * For that reason tests pump messages, or wait with pumpUntil, before checking them.
 */
#include "core/Eq713kPluginInstance.h"
#include "core/Ids.h"
#include "core/PresetCommands.h"
#include "core/StateBlockCheck.h"

#include "support/MessagePump.h"
#include "support/ScratchFolder.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{

/** An instance whose preset commands answer and report to the test instead of opening
    a window. */
struct PresetsUnderTest
{
    PresetsUnderTest()
    {
        // The question records which file it was asked about. It then answers synchronously with
        // replace, so a save is finished when saveChosenFile returns.
        commands.askToReplace = [this] (const juce::File& existing, std::function<void (bool)> answer)
        {
            asked.push_back (existing);
            answer (replace);
        };
        commands.reportSaveFailure = [this] (const juce::File& target) { failures.push_back (target); };
        commands.reportLoadFailure = [this] (const juce::File& chosen) { loadFailures.push_back (chosen); };
    }

    Eq713kPluginInstance instance;
    // Initialised from instance, so it must stay declared after instance.
    PresetCommands& commands = instance.getPresetCommandsForTests();
    // Defaults to declining any replacement.
    bool replace = false;
    std::vector<juce::File> asked;
    std::vector<juce::File> failures;
    std::vector<juce::File> loadFailures;
};

// Reads the whole file for a byte-for-byte comparison with stateOf.
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

TEST (PresetCommandsTest, SavingWritesTheStateUnderThePresetName)
{
    const ScratchFolder scratch;
    PresetsUnderTest presets;
    presets.instance.getProductManager().setParamValue (nullptr, ParamData::LO_BOOST_1, 0.5f);

    // The saved name always ends in .hvrp, whatever the chosen extension: "bank.hvrb" becomes
    // "bank.hvrp" and "notes.txt" becomes "notes.hvrp".
    const struct { const char* chosen; const char* saved; } cases[] = {
        { "plain", "plain.hvrp" },
        { "bank.hvrb", "bank.hvrp" },
        { "notes.txt", "notes.hvrp" },
    };

    for (const auto& c : cases)
    {
        presets.commands.saveChosenFile (scratch.file (c.chosen));
        EXPECT_EQ (contentsOf (scratch.file (c.saved)), stateOf (presets.instance)) << c.chosen;
        // A file under the chosen name may exist only when that name is already the saved one.
        EXPECT_FALSE (scratch.file (c.chosen).existsAsFile() && juce::String (c.chosen) != c.saved) << c.chosen;
    }

    // None of the targets existed beforehand, so nothing was asked and nothing failed.
    EXPECT_TRUE (presets.asked.empty());
    EXPECT_TRUE (presets.failures.empty());
}

TEST (PresetCommandsTest, AnExistingFileUnderTheChangedNameIsReplacedOnlyWhenTheUserAgrees)
{
    const ScratchFolder scratch;
    PresetsUnderTest presets;
    const auto existing = scratch.file ("x.hvrp");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    // "x.hvrb" maps onto the existing "x.hvrp". Declining leaves its text "old" and records
    // exactly one question.
    presets.replace = false;
    presets.commands.saveChosenFile (scratch.file ("x.hvrb"));
    EXPECT_EQ (presets.asked, std::vector<juce::File> { existing });
    EXPECT_EQ (existing.loadFileAsString(), "old");

    // "x" maps onto the same file. Agreeing overwrites it with the instance state, making a second
    // question.
    presets.replace = true;
    presets.commands.saveChosenFile (scratch.file ("x"));
    EXPECT_EQ (presets.asked.size(), 2u);
    EXPECT_EQ (contentsOf (existing), stateOf (presets.instance));

    // The dialog asked already about the very name it returned.
    ASSERT_TRUE (existing.replaceWithText ("old"));
    presets.replace = false;
    // Chosen directly as "x.hvrp", the name is unchanged, so no third question is asked. The file
    // is overwritten even though replace is false.
    presets.commands.saveChosenFile (existing);
    EXPECT_EQ (presets.asked.size(), 2u);
    EXPECT_EQ (contentsOf (existing), stateOf (presets.instance));
}

TEST (PresetCommandsTest, ACancelledSaveWritesNothingAndAFailedOneKeepsTheOldFileAndIsReported)
{
    const ScratchFolder scratch;
    PresetsUnderTest presets;

    // An empty File stands for a cancelled dialog: the folder stays empty and nothing is reported.
    presets.commands.saveChosenFile (juce::File());
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // No temporary file can be made beside a name this long.
    const auto longest = scratch.file (juce::String::repeatedString ("p", 250) + ".hvrp");
    ASSERT_TRUE (longest.create() && longest.appendText ("old"));

    presets.commands.saveChosenFile (longest);
    EXPECT_EQ (longest.loadFileAsString(), "old");
    // The failed save keeps "old" and reports the target exactly once.
    EXPECT_EQ (presets.failures, std::vector<juce::File> { longest });
}

TEST (PresetCommandsTest, LoadingRestoresFromAnyPresetFileParametersAtOnceSettingsAfter)
{
    const ScratchFolder scratch;

    Eq713kPluginInstance source;
    source.getProductManager().setParamValue (nullptr, ParamData::CHANNEL, 1.0f);
    source.getProductManager().setParamValue (nullptr, ParamData::HI_BOOST_2, 0.5f);
    // SELECTED_CHANNEL is a setting, not an automatable parameter, so it is restored later than
    // the parameters.
    source.getProductManager().setNonAutomatableParamValue (nullptr, ParamData::SELECTED_CHANNEL, 1);

    const auto state = stateOf (source);
    ASSERT_TRUE (scratch.file ("saved.hvrb").replaceWithData (state.getData(), state.getSize()));
    ASSERT_TRUE (scratch.file ("older.hvrp").replaceWithText (R"(<s><parameters><2 value="0.25"/></parameters></s>)"));

    PresetsUnderTest presets;
    auto& manager = presets.instance.getProductManager();

    // A .hvrb file loads as well. Parameters match the source at once, while SELECTED_CHANNEL
    // still reads 0 until the message loop runs.
    presets.commands.loadChosenFile (scratch.file ("saved.hvrb"));
    EXPECT_EQ (parametersOf (presets.instance), parametersOf (source));
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::SELECTED_CHANNEL), juce::var (0));
    EXPECT_TRUE (pumpUntil ([&] { return manager.getNonAutomatableParamValue (ParamData::SELECTED_CHANNEL) == juce::var (1); }));

    // The older tree names a parameter by index 2 only. The test expects it to come back as
    // LO_BOOST_1 = 0.25.
    presets.commands.loadChosenFile (scratch.file ("older.hvrp"));
    EXPECT_EQ (manager.getParamValue (ParamData::LO_BOOST_1), 0.25f);
}

TEST (PresetCommandsTest, ACancelledMissingOrOversizedLoadChangesNothing)
{
    const ScratchFolder scratch;
    const auto oversized = scratch.file ("huge.hvrp");
    const auto text = std::string (R"(<s><parameters><2 value="0.25"/></parameters></s>)");
    // Appending maxBlockBytes spaces pushes the file past the size limit while keeping a valid
    // tree at its start.
    ASSERT_TRUE (oversized.replaceWithText (text + std::string (StateBlockCheck::maxBlockBytes, ' ')));

    PresetsUnderTest presets;
    const auto initialState = stateOf (presets.instance);

    // Cancel, missing file, oversized file and a folder. After each, the instance state must equal
    // its initial state.
    for (const auto& chosen : { juce::File(), scratch.file ("missing.hvrp"), oversized, scratch.folder })
    {
        presets.commands.loadChosenFile (chosen);
        pumpPendingMessages();
        EXPECT_EQ (stateOf (presets.instance), initialState) << chosen.getFullPathName();
    }

    // A cancelled dialog is the user's own choice; the files that could not be read are told.
    EXPECT_EQ (presets.loadFailures, (std::vector<juce::File> { scratch.file ("missing.hvrp"), oversized, scratch.folder }));
}

TEST (PresetCommandsTest, AFileThatRestoresNothingIsReportedAndChangesNothing)
{
    const ScratchFolder scratch;

    Eq713kPluginInstance source;
    source.getProductManager().setParamValue (nullptr, ParamData::HI_BOOST_2, 0.5f);
    source.getProductManager().setNonAutomatableParamValue (nullptr, ParamData::DOUBLE_WINDOW, true);
    const auto valid = stateOf (source);
    // Must exceed 500 bytes so that the 500-byte copy below is truly cut short.
    ASSERT_GT (valid.getSize(), 500u);

    auto otherRoot = std::string (static_cast<const char*> (valid.getData()), valid.getSize());
    const auto root = otherRoot.find (StateFormat::rootTypeName);
    ASSERT_EQ (root, 0u);
    // Changes the last character of the root type name, which must start the block. The rest of
    // the data stays valid under a different root.
    otherRoot[std::strlen (StateFormat::rootTypeName) - 1] = '9';

    // A fixed seed makes the noise the same on every run.
    juce::Random random (37);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    const struct { const char* name; juce::MemoryBlock bytes; } badFiles[] = {
        { "empty.hvrp", {} },
        { "noise.hvrp", noise },
        { "text.hvrp", blockOf (std::string ("A preset, as a person would describe it.\n")) },
        { "cut.hvrp", juce::MemoryBlock (valid.getData(), 500) },
        { "other-root.hvrb", blockOf (otherRoot) },
    };

    PresetsUnderTest presets;
    presets.instance.getProductManager().setParamValue (nullptr, ParamData::LO_BOOST_1, 0.75f);
    // Pumped first so the pending change from setParamValue lands before initialState is taken.
    pumpPendingMessages();
    const auto initialState = stateOf (presets.instance);

    for (const auto& bad : badFiles)
    {
        const auto file = scratch.file (bad.name);
        ASSERT_TRUE (file.replaceWithData (bad.bytes.getData(), bad.bytes.getSize())) << bad.name;

        // Cleared for each file, so each must be reported exactly once, and under its own name.
        presets.loadFailures.clear();
        presets.commands.loadChosenFile (file);
        pumpPendingMessages();

        EXPECT_EQ (presets.loadFailures, std::vector<juce::File> { file }) << bad.name;
        EXPECT_EQ (stateOf (presets.instance), initialState) << bad.name;
    }
}

TEST (PresetCommandsTest, AFileThatRestoresAllOrPartOfTheValuesIsNotReported)
{
    const ScratchFolder scratch;

    Eq713kPluginInstance source;
    source.getProductManager().setParamValue (nullptr, ParamData::HI_BOOST_2, 0.5f);
    const auto valid = stateOf (source);

    // One parameter only, and a tree that holds settings only.
    const auto onlySettings = blockOf (stateTree ({}, { setting (ParamData::SELECTED_CHANNEL, 1) }));
    const struct { const char* name; juce::MemoryBlock bytes; } goodFiles[] = {
        { "whole.hvrp", valid },
        { "older.hvrp", blockOf (std::string (R"(<s><parameters><2 value="0.25"/></parameters></s>)")) },
        { "settings.hvrb", onlySettings },
    };

    PresetsUnderTest presets;
    auto& manager = presets.instance.getProductManager();

    // All three load into the same instance in turn, so values pile up. A partial load must leave
    // other values as they were: HI_BOOST_2 keeps 0.5 after the older and settings-only files.
    for (const auto& good : goodFiles)
    {
        const auto file = scratch.file (good.name);
        ASSERT_TRUE (file.replaceWithData (good.bytes.getData(), good.bytes.getSize())) << good.name;

        presets.commands.loadChosenFile (file);
        pumpPendingMessages();
    }

    EXPECT_TRUE (presets.loadFailures.empty());
    EXPECT_EQ (manager.getParamValue (ParamData::HI_BOOST_2), 0.5f);
    EXPECT_EQ (manager.getParamValue (ParamData::LO_BOOST_1), 0.25f);
    EXPECT_TRUE (pumpUntil ([&] { return manager.getNonAutomatableParamValue (ParamData::SELECTED_CHANNEL) == juce::var (1); }));
}

TEST (PresetCommandsTest, TheLatestDeviceSelectorCommandThatNobodyTookIsKept)
{
    Eq713kPluginInstance instance;
    EXPECT_EQ (instance.getPresetCommandsForTests().getParkedCommand(), nullptr);

    // Three commands are sent: two device-selector commands and one with another identifier. After
    // pumping, only the second selector command must be parked. The later one replaces the
    // earlier, and the other identifier is never parked.
    instance.sendCommand (std::make_unique<juce::HvCommand> (Ids::hvEq713k::showDeviceSelector));
    auto second = std::make_unique<juce::HvCommand> (Ids::hvEq713k::showDeviceSelector);
    // A raw pointer kept only for identity, because ownership moves into sendCommand.
    const auto* secondCommand = second.get();
    instance.sendCommand (std::move (second));
    instance.sendCommand (std::make_unique<juce::HvCommand> (juce::Identifier ("somethingElse")));

    pumpPendingMessages();
    EXPECT_EQ (instance.getPresetCommandsForTests().getParkedCommand(), secondCommand);
}

} // namespace
