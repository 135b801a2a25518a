// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/principale/dialogoservizioai.h"

#include "app/guida/finestraguida.h"

#include "ai/portachiavi.h"
#include "ai/richiestachat.h"
#include "app/dialoghi/dialoghi.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The request's texts follow a prefix; a box starts them with a capital.
QString Frase(QString testo)
{
    // An empty text is returned unchanged.
    if (!testo.isEmpty())
        testo[0] = testo[0].toUpper();
    return testo;
}

} // namespace

// The settings and key state are copied; the Dialoghi and Portachiavi pointers are used for every
// later message and keyring call, so both must outlive the dialog.
DialogoServizioAI::DialogoServizioAI(const Impostazioni &impostazioni, const ChiaveAI &chiave, Dialoghi *dialoghi,
                                     Portachiavi *portachiavi, QWidget *parent)
    : QDialog(parent), m_impostazioni(impostazioni), m_chiave(chiave), m_dialoghi(dialoghi), m_portachiavi(portachiavi)
{
    setObjectName(QStringLiteral("DialogoServizioAI"));
    setWindowTitle(QStringLiteral("Servizio AI"));
    // The dialog deletes itself once closed, so callers must not keep a pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    LabelDoveChiave = new QLabel(this);
    LabelDoveChiave->setObjectName(QStringLiteral("LabelDoveChiave"));
    LabelDoveChiave->setWordWrap(true);
    LabelDoveChiave->setTextFormat(Qt::PlainText);

    EditChiave = new QLineEdit(this);
    EditChiave->setObjectName(QStringLiteral("EditChiave"));
    // Typed, never shown: not even the key in use is put back in the field.
    EditChiave->setEchoMode(QLineEdit::Password);
    EditChiave->setMaxLength(4096);
    ButtonRimuoviChiave = new QPushButton(QStringLiteral("&Rimuovi"), this);
    ButtonRimuoviChiave->setObjectName(QStringLiteral("ButtonRimuoviChiave"));
    // Keeps Enter from pressing Rimuovi after the button has had focus.
    ButtonRimuoviChiave->setAutoDefault(false);
    auto *rigaChiave = new QHBoxLayout;
    rigaChiave->addWidget(EditChiave, 1);
    rigaChiave->addWidget(ButtonRimuoviChiave);

    EditIndirizzo = new QLineEdit(impostazioni.APIBaseURL, this);
    EditIndirizzo->setObjectName(QStringLiteral("EditIndirizzo"));
    EditModello = new QLineEdit(impostazioni.Modello, this);
    EditModello->setObjectName(QStringLiteral("EditModello"));
    Guida::Suggerimenti(this, {
        {QStringLiteral("EditChiave"), QStringLiteral("La chiave del servizio AI: va nel portachiavi del desktop, "
                                                      "non viene mai mostrata né scritta in un file")},
        {QStringLiteral("ButtonRimuoviChiave"), QStringLiteral("Toglie la chiave dal portachiavi del desktop")},
        {QStringLiteral("EditIndirizzo"), QStringLiteral("L'indirizzo del servizio, solo https; il programma aggiunge "
                                                         "/v1/chat/completions")},
        {QStringLiteral("EditModello"), QStringLiteral("Il modello che la domanda nomina, per esempio gpt-4o-mini")},
    });
    // A value set by an environment variable is shown but cannot be edited; Salva then keeps the
    // settings' value instead of reading the field.
    const auto daAmbiente = [](QLineEdit *campo, bool ambiente, const char *variabile) {
        if (!ambiente)
            return;
        campo->setEnabled(false);
        campo->setToolTip(QStringLiteral("Impostato dalla variabile d'ambiente %1, che prevale.")
                              .arg(QLatin1String(variabile)));
    };
    daAmbiente(EditIndirizzo, impostazioni.indirizzoDaAmbiente, "GRANSORTE_API_BASE_URL");
    daAmbiente(EditModello, impostazioni.modelloDaAmbiente, "GRANSORTE_API_MODEL");

    auto *avviso = new QLabel(QStringLiteral("La domanda, con la chiave che la autorizza, lascia questo computer e va "
                                             "a questo indirizzo (solo https, certificato verificato)."),
                              this);
    avviso->setObjectName(QStringLiteral("LabelAvvisoServizio"));
    avviso->setWordWrap(true);

    auto *modulo = new QFormLayout;
    // A row whose field is a layout gets no buddy: the caption names its edit itself.
    auto *etichettaChiave = new QLabel(QStringLiteral("&Chiave API:"), this);
    etichettaChiave->setBuddy(EditChiave);
    modulo->addRow(etichettaChiave, rigaChiave);
    modulo->addRow(QStringLiteral("&Indirizzo del servizio:"), EditIndirizzo);
    modulo->addRow(QStringLiteral("&Modello:"), EditModello);

    m_pulsanti = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    m_pulsanti->button(QDialogButtonBox::Save)->setText(QStringLiteral("&Salva"));
    m_pulsanti->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("ButtonSalva"));
    m_pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    m_pulsanti->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonAnnullaServizio"));
    m_pulsanti->button(QDialogButtonBox::Save)->setToolTip(QStringLiteral("Salva la chiave, l'indirizzo e il modello"));
    m_pulsanti->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Chiude senza cambiare nulla (Esc)"));
    Guida::CollegaF1(this, objectName());
    connect(m_pulsanti, &QDialogButtonBox::accepted, this, &DialogoServizioAI::Salva);
    connect(m_pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ButtonRimuoviChiave, &QPushButton::clicked, this, &DialogoServizioAI::RimuoviChiave);
    // The keyring answers through these signals. The handlers act only while the dialog is waiting
    // for an answer of its own.
    connect(m_portachiavi, &Portachiavi::Scritta, this, &DialogoServizioAI::ChiaveScritta);
    connect(m_portachiavi, &Portachiavi::Cancellata, this, &DialogoServizioAI::ChiaveCancellata);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelDoveChiave);
    layout->addLayout(modulo);
    layout->addWidget(avviso);
    layout->addStretch(1);
    layout->addWidget(m_pulsanti);
    // Never shorter than its texts, however the keyring's answer lengthens them.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(560);
    // This comes last because it fills the label and enables the buttons, so every widget must
    // already exist.
    AggiornaChiave(chiave);
}

void DialogoServizioAI::AggiornaChiave(const ChiaveAI &chiave)
{
    m_chiave = chiave;
    using Origine = ChiaveAI::Origine;
    LabelDoveChiave->setText(DoveStaLaChiave(chiave, FileImpostazioni()));
    // The keyring's answer can lengthen the text, so the dialog is resized each time.
    adjustSize();
    const bool conChiave = chiave.origine != Origine::Nessuna;
    EditChiave->setPlaceholderText(conChiave ? QStringLiteral("(impostata: lasciare vuoto per non cambiarla)")
                                             : QStringLiteral("la chiave del servizio, per esempio sk-…"));
    // The environment's key is the user's to unset.
    ButtonRimuoviChiave->setVisible(conChiave && chiave.origine != Origine::Ambiente);
    // While a keyring answer is awaited the controls stay disabled, even when the key state
    // changes.
    Abilita(!m_attesa);
}

void DialogoServizioAI::Abilita(bool abilitato)
{
    // Until the keyring has answered it is not known where a key would go.
    const bool letto = m_chiave.portachiavi == ChiaveAI::StatoPortachiavi::Disponibile
                       || m_chiave.portachiavi == ChiaveAI::StatoPortachiavi::NonDisponibile;
    // Save and Rimuovi also need the keyring to have answered. The key field only needs the dialog
    // not to be waiting; the address and model fields are never touched here.
    m_pulsanti->button(QDialogButtonBox::Save)->setEnabled(abilitato && letto);
    ButtonRimuoviChiave->setEnabled(abilitato && letto);
    EditChiave->setEnabled(abilitato);
}

void DialogoServizioAI::Salva()
{
    if (m_attesa)
        return;
    // The new service starts from the current settings and the key's current origin; the address
    // and model are replaced only when they do not come from the environment.
    Servizio nuovo{m_impostazioni.APIBaseURL, m_impostazioni.Modello, QString(), m_chiave.origine};
    if (!m_impostazioni.indirizzoDaAmbiente) {
        nuovo.indirizzo = EditIndirizzo->text().trimmed();
        if (const Esito<QUrl> indirizzo = IndirizzoCompletamenti(nuovo.indirizzo); !indirizzo) {
            m_dialoghi->Messaggio(Frase(indirizzo.Messaggio()));
            return;
        }
    }
    if (!m_impostazioni.modelloDaAmbiente) {
        const Esito<QString> modello = ModelloValido(EditModello->text());
        if (!modello) {
            m_dialoghi->Messaggio(Frase(modello.Messaggio()));
            return;
        }
        nuovo.modello = *modello;
    }
    // A key pasted with its line end is still the key.
    const QString chiave = EditChiave->text().trimmed();
    if (HaCaratteriDiControllo(chiave)) {
        m_dialoghi->Messaggio(QStringLiteral("La chiave API contiene caratteri di controllo: ricontrollarla."));
        return;
    }
    m_inSalvataggio = nuovo;
    // No keyring write happens when the key is empty or the keyring is not available: only the
    // file is saved. An empty key keeps its origin; a typed key becomes Sessione and lives only in
    // memory. Example: keyring NonDisponibile and key "abc" leads to SalvaFile, then
    // Concludi("abc", Sessione).
    if (chiave.isEmpty() || m_chiave.portachiavi != ChiaveAI::StatoPortachiavi::Disponibile) {
        if (SalvaFile())
            Concludi(chiave, chiave.isEmpty() ? m_chiave.origine : ChiaveAI::Origine::Sessione);
        return;
    }
    // The key first: a keyring that refuses it leaves everything as it was.
    m_inSalvataggio.chiave = chiave;
    // The wait flag is set before the write, so a second save or removal is ignored until
    // ChiaveScritta arrives.
    m_attesa = true;
    Abilita(false);
    m_portachiavi->Scrivi(chiave);
}

bool DialogoServizioAI::SalvaFile()
{
    // Nothing is written when address and model are unchanged. A successful write updates
    // m_impostazioni, so later comparisons and the signals see the saved values.
    if (m_inSalvataggio.indirizzo == m_impostazioni.APIBaseURL && m_inSalvataggio.modello == m_impostazioni.Modello)
        return true;
    if (const Esito<void> salvato = SalvaServizioAI(m_inSalvataggio.indirizzo, m_inSalvataggio.modello); !salvato) {
        m_dialoghi->Messaggio(salvato.Messaggio());
        return false;
    }
    m_impostazioni.APIBaseURL = m_inSalvataggio.indirizzo;
    m_impostazioni.Modello = m_inSalvataggio.modello;
    return true;
}

bool DialogoServizioAI::RispostaPortachiavi(const QString &errore, const QString &nonRiuscito)
{
    // Answers that come while the dialog is not waiting are ignored.
    if (!m_attesa)
        return false;
    m_attesa = false;
    // The controls come back before any error message; true is returned only when the keyring
    // reports no error.
    Abilita(true);
    if (!errore.isEmpty()) {
        m_dialoghi->Messaggio(nonRiuscito.arg(errore));
        return false;
    }
    return true;
}

void DialogoServizioAI::ChiaveScritta(const QString &errore)
{
    if (!RispostaPortachiavi(errore, QStringLiteral("La chiave non si è potuta salvare nel portachiavi del desktop: %1")))
        return;
    // The keyring holds it now: no copy stays in the clear.
    if (const Esito<void> tolta = TogliChiaveDalFile(); !tolta)
        m_dialoghi->Messaggio(tolta.Messaggio());
    // m_impostazioni still holds the old address and model here, so those go out with the new key.
    if (!SalvaFile()) {
        // The key is in use all the same; the dialog stays for the rest.
        m_chiave.origine = ChiaveAI::Origine::Portachiavi;
        emit Salvato({m_impostazioni.APIBaseURL, m_impostazioni.Modello, m_inSalvataggio.chiave, m_chiave.origine});
        AggiornaChiave(m_chiave);
        return;
    }
    // Both file steps are done: the key is announced as kept in the keyring and the dialog closes.
    Concludi(m_inSalvataggio.chiave, ChiaveAI::Origine::Portachiavi);
}

void DialogoServizioAI::RimuoviChiave()
{
    if (m_attesa)
        return;
    // Nothing happens unless the user confirms.
    if (!m_dialoghi->ConfermaNo(QStringLiteral("Togliere la chiave API? Per usare il servizio AI andrà inserita di nuovo.")))
        return;
    m_inSalvataggio = {m_impostazioni.APIBaseURL, m_impostazioni.Modello, QString(), ChiaveAI::Origine::Nessuna};
    // With no available keyring there is nothing to erase there, so the removal goes straight to
    // the file.
    if (m_chiave.portachiavi != ChiaveAI::StatoPortachiavi::Disponibile) {
        ChiaveTolta();
        return;
    }
    m_attesa = true;
    Abilita(false);
    m_portachiavi->Cancella();
}

void DialogoServizioAI::ChiaveCancellata(const QString &errore)
{
    if (RispostaPortachiavi(errore, QStringLiteral("La chiave non si è potuta togliere dal portachiavi del desktop: %1")))
        ChiaveTolta();
}

// If the key cannot be taken out of the file the origin stays as it was and nothing is announced.
// Otherwise an empty key goes out and the dialog stays open with its texts refreshed.
void DialogoServizioAI::ChiaveTolta()
{
    if (const Esito<void> tolta = TogliChiaveDalFile(); !tolta) {
        m_dialoghi->Messaggio(tolta.Messaggio());
        return;
    }
    m_chiave.origine = ChiaveAI::Origine::Nessuna;
    emit Salvato({m_impostazioni.APIBaseURL, m_impostazioni.Modello, QString(), ChiaveAI::Origine::Nessuna});
    AggiornaChiave(m_chiave);
}

// This is the only path that closes the dialog; accept() also triggers its deletion on close.
void DialogoServizioAI::Concludi(const QString &chiave, ChiaveAI::Origine origine)
{
    m_inSalvataggio.chiave = chiave;
    m_inSalvataggio.origine = origine;
    emit Salvato(m_inSalvataggio);
    accept();
}
