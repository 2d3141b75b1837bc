/*
 * Describes the main window's controls in one constant table and offers two small lookups.
 * OperationButtonDesign and Item fill the repetitive rows from a number, the former with hints
 * from kOperations and the latter with hints of its own. Design then reads a row by the Control's
 * value, and StatusText cuts a row's hint down to what the status bar shows.
 */
#include "Form.h"

#include "Operations.h"

namespace tes {

namespace {

// Here n runs from 1 to 8, whereas Item counts from 0; hence the n - 1 for kOperations, where
// button 1 takes entry 0. A 0 would index before the first entry.
ControlDesign OperationButtonDesign(int n, int left) {
    return {OperationButton(n), ControlKind::FlatButton, left, 2, 50, 40, kOperations[n - 1].hint, {}};
}

// Accepts n from 0 to 8. The hints name buttons from 1, so Item(0) speaks of "bouton 1" and
// Item(7) of "bouton 8"; Item(8) is the automatic mode, which has no button number. The caption is
// kept as a view, so it must outlive the table, as the literals passed below do.
ControlDesign Item(int n, std::string_view caption) {
    static constexpr std::string_view kHints[] = {
        " Permet d'effectuer l'opération du bouton 1", " Permet d'effectuer l'opération du bouton 2",
        " Permet d'effectuer l'opération du bouton 3", " Permet d'effectuer l'opération du bouton 4",
        " Permet d'effectuer l'opération du bouton 5", " Permet d'effectuer l'opération du bouton 6",
        " Permet d'effectuer l'opération du bouton 7", " Permet d'effectuer l'opération du bouton 8",
        " Active automatiquement les options choisies sans appui sur le bouton"};
    return {OptionItem(n), ControlKind::MenuItem, 0, 0, 0, 0, kHints[n], caption};
}

}  // namespace

// In the order of the Control enumeration. The custom button and the preview's two-state
// button have no hint as designed: theirs follow their state.
const std::array<ControlDesign, kControlCount> kControls = {{
    {Control::BtnUndo, ControlKind::FlatButton, 2, 2, 21, 40,
     "| Annule (restaure) la dernière opération (undo-redo)", {}},
    OperationButtonDesign(1, 27),
    OperationButtonDesign(2, 81),
    OperationButtonDesign(3, 131),
    OperationButtonDesign(4, 185),
    OperationButtonDesign(5, 235),
    OperationButtonDesign(6, 285),
    OperationButtonDesign(7, 339),
    OperationButtonDesign(8, 389),
    {Control::BtnPerso, ControlKind::FlatButton, 443, 2, 50, 40, {}, {}},
    {Control::BtnAide, ControlKind::FlatButton, 497, 2, 50, 40, "| Affiche l'aide du programme", {}},
    {Control::BtnAbout, ControlKind::FlatButton, 551, 2, 38, 18, "| A propos de...", {}},
    {Control::BtnOptions, ControlKind::FlatButton, 551, 24, 38, 18, "| Affiche la boîte de dialogue des réglages", {}},
    {Control::BtnPolice, ControlKind::FlatButton, 593, 2, 37, 40,
     "| Change la police utilisée par l'aperçu (proportionnelle ou non)", {}},
    {Control::BtnTop, ControlKind::TwoStateButton, 635, 2, 29, 20,
     "| Fixe (ou non) la fenêtre du programme au premier plan", {}},
    {Control::BtnApercu, ControlKind::TwoStateButton, 635, 24, 29, 18, {}, {}},
    {Control::Edit, ControlKind::Preview, 0, 0, 0, 0, "| Contenu actuel du presse-papiers (texte)", {}},
    {Control::PoliceItem, ControlKind::MenuItem, 0, 0, 0, 0,
     " Change la police utilisée par l'aperçu (proportionnelle ou non)", "&Police"},
    Item(0, "Supprimer les signes > paragraphes"),
    Item(1, "Supprimer tous les retours à la ligne"),
    Item(2, "Supprimer les signes = de fin de ligne"),
    Item(3, "Remplacer les caractères HTML codés"),
    Item(4, "Remplacer les caractères Quoted P."),
    Item(5, "Remplacer tous les caractères 8 bits"),
    Item(6, "Reformater les lignes à 72 caractères"),
    Item(7, "Rajouter un signe > aux paragraphes"),
    Item(8, "Activer les options automatiquement"),
}};

// Correct as long as each row of kControls sits at the index equal to its Control's value; the
// row's own control field is not compared here.
const ControlDesign& Design(Control control) { return kControls[static_cast<std::size_t>(control)]; }

// Cuts at the first bar and drops it; later bars would stay in the text. A hint without a bar, or
// an empty one, passes through whole. Nothing is copied, so the hint's storage must outlast the
// result.
std::string_view StatusText(std::string_view hint) {
    const auto bar = hint.find('|');
    return bar == std::string_view::npos ? hint : hint.substr(bar + 1);
}

}  // namespace tes
