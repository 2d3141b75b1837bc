/*
 * Holds one table with the place, texts, shortcut and role of each control, and answers questions
 * about a control from its entry there. Design indexes the table by the enumeration's value, while
 * the shortcut search scans it from the start. The operations' entries are built by two helpers
 * that take their labels and captions from Info. Two further functions prepare texts for display:
 * a menu caption with its line width, and a hint cut for the status bar.
 */
#include "Controls.h"

#include "Operations.h"

namespace tes {

namespace {

// Ctrl+1 to Ctrl+8, in the operations' order.
constexpr std::array<std::string_view, kOperationCount> kOperationKeys{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4",
                                                                       "Ctrl+5", "Ctrl+6", "Ctrl+7", "Ctrl+8"};

ControlDesign ButtonDesign(Operation operation, int left) {
    const OperationInfo& info = Info(operation);
    const int n = static_cast<int>(operation);
    // The operation's number serves twice: operation 3 gets the key '0' + 3, the code of the digit
    // 3, and the spelling kOperationKeys[2], Ctrl+3. This holds for single digits only.
    return {ButtonOf(operation), ControlKind::FlatButton, left, 2, 50, 40, info.hint, {}, info.label,
            {Hotkey::kCtrl, '0' + n, kOperationKeys[static_cast<std::size_t>(n - 1)]}};
}

// The menu items' hints name the buttons by their numbers.
constexpr std::array<std::string_view, kOperationCount> kChainHints{
    " Permet d'effectuer l'opération du bouton 1", " Permet d'effectuer l'opération du bouton 2",
    " Permet d'effectuer l'opération du bouton 3", " Permet d'effectuer l'opération du bouton 4",
    " Permet d'effectuer l'opération du bouton 5", " Permet d'effectuer l'opération du bouton 6",
    " Permet d'effectuer l'opération du bouton 7", " Permet d'effectuer l'opération du bouton 8"};

ControlDesign ChainItemDesign(Operation operation) {
    const auto n = static_cast<std::size_t>(operation) - 1;
    // Label and shortcut keep their defaults, so a menu item has key 0, which means no shortcut.
    return {ChainItemOf(operation), ControlKind::MenuItem, 0, 0, 0, 0, kChainHints[n], Info(operation).chainItem};
}

}  // namespace

// In the order of the Control enumeration. The custom button and the preview's two-state
// button have no hint as designed: theirs follow their state.
const std::array<ControlDesign, kControlCount> kControls = {{
    {Control::Undo, ControlKind::FlatButton, 2, 2, 21, 40,
     "| Annule (restaure) la dernière opération (undo-redo)", {}, "Annuler la dernière opération",
     {Hotkey::kCtrl, 'Z', "Ctrl+Z"}},
    ButtonDesign(Operation::RemoveQuoteMarks, 27),
    ButtonDesign(Operation::RemoveLineBreaks, 81),
    ButtonDesign(Operation::RemoveSoftBreaks, 131),
    ButtonDesign(Operation::DecodeHtmlEntities, 185),
    ButtonDesign(Operation::DecodeQuotedPrintable, 235),
    ButtonDesign(Operation::StripEightBit, 285),
    ButtonDesign(Operation::ReformatParagraphs, 339),
    ButtonDesign(Operation::AddQuoteMarks, 389),
    {Control::Custom, ControlKind::FlatButton, 443, 2, 50, 40, {}, {}, "Perso : les opérations choisies",
     {Hotkey::kCtrl, '9', "Ctrl+9"}},
    {Control::Help, ControlKind::FlatButton, 497, 2, 50, 40, "| Affiche l'aide du programme", {}, "Aide",
     {0u, kKeyF1, "F1"}},
    {Control::About, ControlKind::FlatButton, 551, 2, 38, 18, "| A propos de...", {}, "À propos de Tessarel",
     {Hotkey::kShift, kKeyF1, "Maj+F1"}},
    {Control::Settings, ControlKind::FlatButton, 551, 24, 38, 18,
     "| Affiche la boîte de dialogue des réglages", {}, "Réglages", {Hotkey::kCtrl, kKeyComma, "Ctrl+,"}},
    {Control::Font, ControlKind::FlatButton, 593, 2, 37, 40,
     "| Change la police utilisée par l'aperçu (proportionnelle ou non)", {}, "Police à chasse fixe dans l'aperçu",
     {Hotkey::kCtrl | Hotkey::kShift, 'F', "Ctrl+Maj+F"}, Role::CheckButton},
    {Control::StayOnTop, ControlKind::TwoStateButton, 635, 2, 29, 20,
     "| Fixe (ou non) la fenêtre du programme au premier plan", {}, "Toujours au premier plan",
     {Hotkey::kCtrl, 'T', "Ctrl+T"}, Role::CheckButton},
    {Control::PreviewToggle, ControlKind::TwoStateButton, 635, 24, 29, 18, {}, {}, "Aperçu",
     {Hotkey::kAlt, 'P', "Alt+P"}, Role::CheckButton},
    {Control::Preview, ControlKind::Preview, 0, 0, 0, 0, "| Contenu actuel du presse-papiers (texte)", {},
     "Aperçu du presse-papiers"},
    {Control::FontItem, ControlKind::MenuItem, 0, 0, 0, 0,
     " Change la police utilisée par l'aperçu (proportionnelle ou non)", "&Police"},
    ChainItemDesign(Operation::RemoveQuoteMarks),
    ChainItemDesign(Operation::RemoveLineBreaks),
    ChainItemDesign(Operation::RemoveSoftBreaks),
    ChainItemDesign(Operation::DecodeHtmlEntities),
    ChainItemDesign(Operation::DecodeQuotedPrintable),
    ChainItemDesign(Operation::StripEightBit),
    ChainItemDesign(Operation::ReformatParagraphs),
    ChainItemDesign(Operation::AddQuoteMarks),
    {Control::Automatic, ControlKind::MenuItem, 0, 0, 0, 0,
     " Active automatiquement les options choisies sans appui sur le bouton", "Activer les options automatiquement"},
    {Control::ShowWindow, ControlKind::MenuItem, 0, 0, 0, 0, " Affiche la fenêtre de Tessarel", "Afficher Tessarel"},
    {Control::Quit, ControlKind::MenuItem, 0, 0, 0, 0, " Quitte Tessarel", "Quitter"},
}};

// The index is not checked: a control added to the enumeration needs its entry at the same
// position in the table, or every later control gets its neighbour's design.
const ControlDesign& Design(Control control) { return kControls[static_cast<std::size_t>(control)]; }

bool IsToolBarButton(Control control) {
    const ControlKind kind = Design(control).kind;
    return kind == ControlKind::FlatButton || kind == ControlKind::TwoStateButton;
}

std::optional<Control> ControlOfShortcut(int key, unsigned modifiers) {
    for (const ControlDesign& design : kControls) {
        // Modifiers must be equal, not merely included: F1 alone finds Help, and with Shift it
        // finds About. The kind test keeps out the preview and the menu items, whose key 0 without
        // modifiers would otherwise answer a call with 0 and 0.
        if (IsToolBarButton(design.control) && design.shortcut.key == key && design.shortcut.modifiers == modifiers)
            return design.control;
    }
    return std::nullopt;
}

std::string TooltipOf(Control control) {
    const ControlDesign& design = Design(control);
    std::string tip(design.label);
    // Help gives "Aide (F1)"; the preview, whose key is 0, gives its label alone.
    if (design.shortcut.key) tip += " (" + std::string(design.shortcut.text) + ")";
    return tip;
}

std::string_view DefaultActionOf(Control control, bool on) {
    // The role decides, not the kind: Font is a flat button, yet it gets the check button's words.
    // For a push button the state is ignored.
    if (Design(control).role == Role::PushButton) return "Appuyer";
    return on ? "Décocher" : "Cocher";
}

std::string ChainItemCaption(Operation operation, int lineWidth) {
    std::string caption(Info(operation).chainItem);
    // Only the first %d is replaced, as plain text and not through a format call, so a caption
    // without one comes back unchanged. A width of 72 puts 72 in place of the two characters.
    if (const auto at = caption.find("%d"); at != std::string::npos) caption.replace(at, 2, std::to_string(lineWidth));
    return caption;
}

std::string_view StatusText(std::string_view hint) {
    const auto bar = hint.find('|');
    // The result is a view into the hint and lasts no longer than its characters. The space after
    // the bar is kept; a hint that ends in its bar gives an empty text, as substr accepts a start
    // equal to the size.
    return bar == std::string_view::npos ? hint : hint.substr(bar + 1);
}

}  // namespace tes
