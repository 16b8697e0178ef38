/*
 * The three answers share one helper, which closes the dialog first and then hides the panel.
 */
#include "ui/RateDialogPanel.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/RateDialog.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::RateDialogPanel)

namespace Gameplay::GUI {

using platform::sdk::RateDialog;

namespace {

void Answer(platform::GameObject& panel, RateDialog::Answer a) {
    // The panel can be up with no dialog showing; then no answer is given, but the panel still
    // hides.
    if (RateDialog::IsShowing()) RateDialog::Close(a);
    panel.SetActive(false);
}

}  // namespace

void RateDialogPanel::Rate() {
    Answer(gameObject(), RateDialog::Answer::Rate);
}
void RateDialogPanel::Later() {
    Answer(gameObject(), RateDialog::Answer::Later);
}
void RateDialogPanel::Never() {
    Answer(gameObject(), RateDialog::Answer::Never);
}

}  // namespace Gameplay::GUI
