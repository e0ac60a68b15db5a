/*
 * Turns queued commands into preset file dialogs, and keeps the device-selector command.
 * commandFallback picks the dialog. launchChooser shows it through chooseFile or a
 * juce::FileChooser, then routes the chosen file to saveChosenFile or loadChosenFile through a
 * weak reference. Saving serialises the hand-over's state and writes it with PresetFile. Loading
 * reads a file and restores it. The replace question and failure reports go through replaceable
 * callbacks whose defaults are the async alert windows below.
 */
#include "core/PresetCommands.h"

#include "core/Ids.h"
#include "core/PresetFile.h"
#include "core/StateRestoreHandOver.h"

namespace
{

void askWithAlertWindow (const juce::File& existing, std::function<void (bool)> answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("Save preset...")
                             .withMessage ("\"" + existing.getFileName() + "\" already exists. Do you want to replace it?")
                             .withButton ("Replace")
                             .withButton ("Cancel");

    // The first button answers 1, the second and closing the window 0.
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result) { answer (result == 1); });
}

void reportSaveWithAlertWindow (const juce::File& target)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Save preset...",
                                            "The preset could not be written to \"" + target.getFullPathName() + "\".");
}

void reportLoadWithAlertWindow (const juce::File& chosen)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Load preset...",
                                            "No preset could be read from \"" + chosen.getFullPathName() + "\".");
}

} // namespace

PresetCommands::PresetCommands (StateRestoreHandOver& stateToSaveAndRestore)
    : askToReplace (askWithAlertWindow),
      reportSaveFailure (reportSaveWithAlertWindow),
      reportLoadFailure (reportLoadWithAlertWindow),
      state (stateToSaveAndRestore)
{
}

PresetCommands::~PresetCommands()
{
    // Any open dialog is closed while the object is still whole, so its completion cannot run
    // during teardown.
    chooser.reset();
    parkedCommand.reset();
}

void PresetCommands::commandFallback (std::unique_ptr<juce::HvCommand> command)
{
    if (command == nullptr)
        return;

    // Save and load commands are only read here and are deleted on return. A kept
    // showDeviceSelector replaces the earlier one, which is deleted by that assignment.
    if (command->id == Ids::hvEq713k::savePreset)
    {
        // The dialog's overwrite warning covers only the name typed, so saveChosenFile checks
        // again once the extension is added.
        launchChooser ("Save preset...", juce::String ("*") + PresetFile::extension,
                       juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting,
                       &PresetCommands::saveChosenFile);
    }
    else if (command->id == Ids::hvEq713k::loadPreset)
    {
        launchChooser ("Load preset...", PresetFile::loadPatterns,
                       juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                       &PresetCommands::loadChosenFile);
    }
    else if (command->id == Ids::hvEq713k::showDeviceSelector)
    {
        parkedCommand = std::move (command);
    }
}

void PresetCommands::launchChooser (const juce::String& title, const juce::String& patterns, int flags,
                                    void (PresetCommands::*completion) (const juce::File&))
{
    // The member pointer picks the completion, and the weak reference turns an answer that arrives
    // after destruction into nothing.
    auto answer = [self = juce::WeakReference<PresetCommands> (this), completion] (const juce::File& chosen)
    {
        if (auto* owner = self.get())
            (owner->*completion) (chosen);
    };

    if (chooseFile != nullptr)
    {
        // The flags are not passed here, so a custom chooser tells save from load only by title
        // and patterns.
        chooseFile (title, patterns, std::move (answer));
        return;
    }

    // Replacing the chooser closes a dialog that is still open; it never calls back then.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File::getCurrentWorkingDirectory(), patterns, true, false, nullptr);
    // A cancelled dialog yields an empty File, which both completions treat as no choice.
    chooser->launchAsync (flags, [answer = std::move (answer)] (const juce::FileChooser& closed) { answer (closed.getResult()); });
}

void PresetCommands::saveChosenFile (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    // If the chosen name already ends in the extension, target equals chosen and the dialog's own
    // warning was enough.
    const auto target = PresetFile::withPresetExtension (chosen);

    // The dialog asked about the name the user gave, not about the one saved under.
    if (target != chosen && target.exists())
    {
        // With no asker set, an existing file is left untouched and nothing is saved.
        if (askToReplace == nullptr)
            return;

        askToReplace (target, [self = juce::WeakReference<PresetCommands> (this), target] (bool replace)
        {
            // Writing needs both a yes and an object still alive when the answer comes.
            if (auto* owner = self.get(); owner != nullptr && replace)
                owner->writePreset (target);
        });
        return;
    }

    writePreset (target);
}

void PresetCommands::writePreset (const juce::File& target)
{
    juce::MemoryBlock block;
    state.writeState (block);

    // Success is silent, and a failure is reported only when a reporter is set.
    if (! PresetFile::write (target, block) && reportSaveFailure != nullptr)
        reportSaveFailure (target);
}

void PresetCommands::loadChosenFile (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    // An empty result, from a missing or unreadable file, fails the load without calling
    // restorePreset.
    const auto block = PresetFile::read (chosen);

    // Otherwise a file that holds nothing of ours could not be told from a preset equal to
    // the current settings.
    const auto restored = block.has_value() && state.restorePreset (block->getData(), (int) block->getSize());

    if (! restored && reportLoadFailure != nullptr)
        reportLoadFailure (chosen);
}
