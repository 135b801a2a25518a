// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/strumenti/finestracorreggi.h"

#include "app/dialoghi/dialoghi.h"
#include "app/guida/finestraguida.h"
#include "app/strumenti/geometriafinestra.h"
#include "history/data.h"
#include "history/filestorico.h"
#include "history/nuovaestrazione.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read at every use, so a window left open into a new year goes on with that year.
int AnnoCorrente()
{
    return QDate::currentDate().year();
}

// The writer of the history with its undo kept beside the file.
FileStorico Scrittore(const QString &percorso)
{
    // Every write in this window goes through here, Correggi, Elimina and AnnullaUltimaModifica
    // alike, while the reads in Cerca, Aggiorna and Correggi use a plain FileStorico.
    FileStorico file(percorso);
    file.ImpostaAnnullaSuDisco(true);
    return file;
}

} // namespace

// percorso names the history file. It is read again at every search, check and write instead of
// being held in memory, so the window always works on the file as it stands.
FinestraCorreggi::FinestraCorreggi(QString percorso, Dialoghi *dialoghi, QWidget *genitore)
    : QDialog(genitore), m_percorso(std::move(percorso)), m_dialoghi(dialoghi)
{
    setObjectName(QStringLiteral("FinestraCorreggi"));
    setWindowTitle(QStringLiteral("Correggi o elimina un'estrazione"));
    setModal(true);

    auto *cerca = new QHBoxLayout;
    m_per = new QComboBox(this);
    m_per->setObjectName(QStringLiteral("ComboCercaPer"));
    m_per->addItems({QStringLiteral("Data"), QStringLiteral("Concorso"), QStringLiteral("Riga del file")});
    m_cerca = new QLineEdit(this);
    m_cerca->setObjectName(QStringLiteral("EditCerca"));
    m_cerca->setPlaceholderText(QStringLiteral("GG/MM/AAAA"));
    auto *etichettaAnno = new QLabel(QStringLiteral("Anno:"), this);
    // The year starts at the current one and is enabled only while the search is by Concorso.
    m_anno = new QLineEdit(QString::number(AnnoCorrente()), this);
    m_anno->setObjectName(QStringLiteral("EditCercaAnno"));
    m_anno->setMaxLength(4);
    m_anno->setMaximumWidth(60);
    auto *pulsanteCerca = new QPushButton(QStringLiteral("Cerca"), this);
    pulsanteCerca->setObjectName(QStringLiteral("ButtonCerca"));
    cerca->addWidget(new QLabel(QStringLiteral("Cerca per:"), this));
    cerca->addWidget(m_per);
    cerca->addWidget(m_cerca, 1);
    cerca->addWidget(etichettaAnno);
    cerca->addWidget(m_anno);
    cerca->addWidget(pulsanteCerca);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("ListaTrovate"));
    m_lista->setMinimumHeight(90);

    // The fields in the order of the entry tab and of the file.
    auto *campi = new QGridLayout;
    m_data = new QLineEdit(this);
    m_data->setObjectName(QStringLiteral("EditCorrData"));
    campi->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    campi->addWidget(m_data, 1, 0);
    // One title per edit of m_valori, in the same order. The last edit, Concorso, takes three
    // characters and the others two, so i = 8 gets 3.
    const char *const titoli[] = {"N1", "N2", "N3", "N4", "N5", "N6", "Jolly", "SuperStar", "Concorso"};
    for (size_t i = 0; i < m_valori.size(); ++i) {
        auto *edit = new QLineEdit(this);
        // The names EditCorr1 to EditCorr9 are the keys of the tooltips given below.
        edit->setObjectName(QStringLiteral("EditCorr%1").arg(i + 1));
        edit->setMaxLength(i + 1 == m_valori.size() ? 3 : 2);
        edit->setMaximumWidth(60);
        m_valori[i] = edit;
        campi->addWidget(new QLabel(QLatin1String(titoli[i]), this), 0, int(i) + 1);
        campi->addWidget(edit, 1, int(i) + 1);
    }

    m_stato = new QLabel(this);
    m_stato->setObjectName(QStringLiteral("LabelCorreggiStato"));
    m_stato->setWordWrap(true);

    auto *pulsanti = new QHBoxLayout;
    m_correggi = new QPushButton(QStringLiteral("Correggi"), this);
    m_correggi->setObjectName(QStringLiteral("ButtonCorreggi"));
    m_elimina = new QPushButton(QStringLiteral("Elimina"), this);
    m_elimina->setObjectName(QStringLiteral("ButtonElimina"));
    m_annulla = new QPushButton(QStringLiteral("Annulla l'ultima modifica"), this);
    m_annulla->setObjectName(QStringLiteral("ButtonAnnullaModifica"));
    auto *chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    pulsanti->addWidget(m_correggi);
    pulsanti->addWidget(m_elimina);
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_annulla);
    pulsanti->addWidget(chiudi);

    auto *colonna = new QVBoxLayout(this);
    colonna->addLayout(cerca);
    colonna->addWidget(m_lista, 1);
    colonna->addLayout(campi);
    colonna->addWidget(m_stato);
    colonna->addLayout(pulsanti);

    // Index 0 is Data, 1 Concorso and 2 Riga del file; only Concorso needs the year.
    connect(m_per, &QComboBox::currentIndexChanged, this, [this, etichettaAnno](int per) {
        const bool concorso = per == 1;
        etichettaAnno->setEnabled(concorso);
        m_anno->setEnabled(concorso);
        m_cerca->setPlaceholderText(per == 0 ? QStringLiteral("GG/MM/AAAA") : QStringLiteral("numero"));
    });
    // The combo starts on Data, and the signal above fires only on a change, so the year starts
    // disabled here.
    etichettaAnno->setEnabled(false);
    m_anno->setEnabled(false);
    connect(pulsanteCerca, &QPushButton::clicked, this, &FinestraCorreggi::Cerca);
    connect(m_cerca, &QLineEdit::returnPressed, this, &FinestraCorreggi::Cerca);
    // Choosing a found line copies its fields into the edits through MostraScelta.
    connect(m_lista, &QListWidget::currentRowChanged, this, &FinestraCorreggi::MostraScelta);
    connect(m_correggi, &QPushButton::clicked, this, &FinestraCorreggi::Correggi);
    connect(m_elimina, &QPushButton::clicked, this, &FinestraCorreggi::Elimina);
    connect(m_annulla, &QPushButton::clicked, this, &FinestraCorreggi::AnnullaModifica);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Return searches; it must never press a button that writes the file.
    for (QPushButton *p : {pulsanteCerca, m_correggi, m_elimina, m_annulla, chiudi})
        p->setAutoDefault(false);

    Guida::CollegaF1(this, objectName());
    Guida::Suggerimenti(this, {
        {QStringLiteral("ComboCercaPer"), QStringLiteral("Come cercare l'estrazione: per data, per concorso e anno, o per riga del file (la riga 1 è l'intestazione)")},
        {QStringLiteral("EditCerca"), QStringLiteral("La data (GG/MM/AAAA), il numero del concorso o il numero della riga; Invio cerca")},
        {QStringLiteral("EditCercaAnno"), QStringLiteral("L'anno del concorso cercato")},
        {QStringLiteral("ButtonCerca"), QStringLiteral("Cerca nel file dello storico le estrazioni che corrispondono")},
        {QStringLiteral("ListaTrovate"), QStringLiteral("Le righe trovate, con il loro numero nel file: quella scelta si corregge o si elimina")},
        {QStringLiteral("EditCorrData"), QStringLiteral("La data dell'estrazione scelta (GG/MM/AAAA)")},
        {QStringLiteral("EditCorr1"), QStringLiteral("Il primo dei sei numeri, da 1 a 90")},
        {QStringLiteral("EditCorr2"), QStringLiteral("Il secondo dei sei numeri, da 1 a 90")},
        {QStringLiteral("EditCorr3"), QStringLiteral("Il terzo dei sei numeri, da 1 a 90")},
        {QStringLiteral("EditCorr4"), QStringLiteral("Il quarto dei sei numeri, da 1 a 90")},
        {QStringLiteral("EditCorr5"), QStringLiteral("Il quinto dei sei numeri, da 1 a 90")},
        {QStringLiteral("EditCorr6"), QStringLiteral("Il sesto dei sei numeri, da 1 a 90")},
        {QStringLiteral("EditCorr7"), QStringLiteral("Il Jolly, da 1 a 90 e diverso dai sei")},
        {QStringLiteral("EditCorr8"), QStringLiteral("Il SuperStar, da 1 a 90")},
        {QStringLiteral("EditCorr9"), QStringLiteral("Il numero del concorso nell'anno, da 1 a 999")},
        {QStringLiteral("ButtonCorreggi"), QStringLiteral("Scrive i valori qui sopra al posto della riga scelta, dopo gli stessi controlli di AGGIORNA ESTRAZIONI e una conferma")},
        {QStringLiteral("ButtonElimina"), QStringLiteral("Toglie la riga scelta dal file dello storico, dopo una conferma")},
        {QStringLiteral("ButtonAnnullaModifica"), QStringLiteral("Rimette lo storico com'era prima dell'ultima correzione o eliminazione, se da allora non è cambiato")},
        {QStringLiteral("ButtonChiudi"), QStringLiteral("Chiude la finestra (Esc); la sua dimensione resta per la prossima volta")},
    });

    // Restores the saved size, or 760 by 380 by default. Aggiorna then sets the buttons for a
    // window with nothing chosen.
    RipristinaGeometria(*this, QSize(760, 380));
    Aggiorna();
}

void FinestraCorreggi::done(int esito)
{
    // done is reached through accept, reject and Esc alike, so the size is saved however the
    // window closes.
    SalvaGeometria(*this);
    QDialog::done(esito);
}

void FinestraCorreggi::Cerca()
{
    TRicercaEstrazione ricerca;
    const QString testo = m_cerca->text().trimmed();
    switch (m_per->currentIndex()) {
    case 0: {
        // DataRifiutata returns the message for a refused text. The date is taken from
        // TryStrToDate only after DataRifiutata has accepted the same text with the same year.
        if (const std::optional<QString> rifiuto = DataRifiutata(testo, AnnoCorrente())) {
            m_dialoghi->Messaggio(*rifiuto);
            return;
        }
        ricerca.per = TRicercaEstrazione::Per::Data;
        ricerca.data = *TryStrToDate(testo, AnnoCorrente());
        break;
    }
    case 1: {
        bool ok = false, okAnno = false;
        ricerca.per = TRicercaEstrazione::Per::Concorso;
        ricerca.concorso = testo.toInt(&ok);
        ricerca.anno = m_anno->text().trimmed().toInt(&okAnno);
        // Both numbers must parse and be at least 1: "12" with "2024" passes, while "0" or an
        // empty year is refused.
        if (!ok || ricerca.concorso < 1 || !okAnno || ricerca.anno < 1) {
            m_dialoghi->Messaggio(QStringLiteral("Inserire il numero del concorso e l'anno."));
            return;
        }
        break;
    }
    default: {
        bool ok = false;
        ricerca.per = TRicercaEstrazione::Per::Riga;
        // Only the parsing is checked here; the range of the line number is not.
        ricerca.riga = testo.toLongLong(&ok);
        if (!ok) {
            m_dialoghi->Messaggio(QStringLiteral("Inserire il numero di una riga del file."));
            return;
        }
        break;
    }
    }

    TListaRighe righe;
    // When the file cannot be read, the earlier results stay in the list.
    if (!FileStorico(m_percorso).Carica(righe)) {
        m_dialoghi->Messaggio(QStringLiteral("Il file %1 non esiste o non è un file regolare.").arg(m_percorso));
        return;
    }
    const Esito<QList<TRigaTrovata>> trovate = CercaEstrazioni(righe, ricerca, AnnoCorrente());
    // If the search fails, the list is emptied and the message explains why. If it succeeds, the
    // first line is chosen, and currentRowChanged fills the fields.
    m_trovate = trovate ? *trovate : QList<TRigaTrovata>();
    m_lista->clear();
    for (const TRigaTrovata &t : std::as_const(m_trovate))
        m_lista->addItem(QStringLiteral("riga %1: %2").arg(t.riga).arg(t.testo));
    if (!trovate)
        m_dialoghi->Messaggio(trovate.Messaggio());
    else
        m_lista->setCurrentRow(0);
    Aggiorna();
}

std::optional<TRigaTrovata> FinestraCorreggi::RigaScelta() const
{
    // currentRow is -1 with nothing chosen; the bound on m_trovate also holds if the list and the
    // results fall out of step.
    const int i = m_lista->currentRow();
    if (i < 0 || i >= m_trovate.size())
        return std::nullopt;
    return m_trovate.at(i);
}

void FinestraCorreggi::MostraScelta()
{
    // With nothing chosen, the edits keep their text.
    if (const std::optional<TRigaTrovata> t = RigaScelta()) {
        const TCampiRiga campi = CampiDellaRiga(t->testo);
        m_data->setText(campi.data);
        for (size_t i = 0; i < m_valori.size(); ++i)
            m_valori[i]->setText(campi.valori[i]);
    }
    Aggiorna();
}

void FinestraCorreggi::Aggiorna()
{
    const bool scelta = RigaScelta().has_value();
    m_correggi->setEnabled(scelta);
    m_elimina->setEnabled(scelta);
    // Whether an undo exists is asked of the file at each refresh and is not tracked in this
    // window.
    m_annulla->setEnabled(FileStorico(m_percorso).CeDaAnnullare());
    m_stato->setText(scelta ? QStringLiteral("Riga %1 del file %2.").arg(RigaScelta()->riga).arg(m_percorso)
                            : QStringLiteral("Cercare l'estrazione da correggere o eliminare."));
}

void FinestraCorreggi::Correggi()
{
    const std::optional<TRigaTrovata> t = RigaScelta();
    if (!t)
        return;
    // The checks run on the file as it is now, not as it was at the search.
    TListaRighe righe;
    FileStorico(m_percorso).Carica(righe);
    // The nine values in field order, N1 to N6, Jolly, SuperStar, Concorso.
    std::array<QString, 9> valori;
    for (size_t i = 0; i < valori.size(); ++i)
        valori[i] = m_valori[i]->text();
    // The result is either a blocking message, or questions to confirm one by one, a final
    // confirmation and the new line of text.
    const TCorrezione correzione = VerificaCorrezione(righe, *t, m_data->text(), valori, AnnoCorrente());
    if (!correzione.messaggio.isEmpty()) {
        m_dialoghi->Messaggio(correzione.messaggio);
        return;
    }
    // The first question answered no cancels the whole correction, before the final confirmation
    // is asked.
    for (const QString &domanda : correzione.domande)
        if (!m_dialoghi->ConfermaNo(domanda)) {
            m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
            return;
        }
    if (!m_dialoghi->Conferma(correzione.conferma)) {
        m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
        return;
    }
    const Esito<std::optional<ModificaStorico>> scritto =
        Scrittore(m_percorso).Sostituisci(t->riga, t->testo, correzione.nuovaRiga);
    if (!scritto) {
        m_dialoghi->Messaggio(scritto.Messaggio());
        return;
    }
    // A replacement keeps every line number, so only the chosen entry changes and the other
    // results stay valid.
    m_trovate[m_lista->currentRow()].testo = correzione.nuovaRiga;
    m_lista->currentItem()->setText(QStringLiteral("riga %1: %2").arg(t->riga).arg(correzione.nuovaRiga));
    Modificato(QStringLiteral("Riga %1 corretta.").arg(t->riga));
}

void FinestraCorreggi::Elimina()
{
    const std::optional<TRigaTrovata> t = RigaScelta();
    if (!t)
        return;
    if (!m_dialoghi->ConfermaNo(DomandaElimina(*t))) {
        m_dialoghi->Messaggio(QStringLiteral("Operazione annullata."));
        return;
    }
    const Esito<std::optional<ModificaStorico>> scritto = Scrittore(m_percorso).Elimina(t->riga, t->testo);
    if (!scritto) {
        m_dialoghi->Messaggio(scritto.Messaggio());
        return;
    }
    // The lines after it moved up: what was found no longer names them.
    m_trovate.clear();
    m_lista->clear();
    Modificato(QStringLiteral("Riga %1 eliminata.").arg(t->riga));
}

void FinestraCorreggi::AnnullaModifica()
{
    // The function shows its own messages, so a false return, whether nothing to undo, a refusal
    // or a failure, needs nothing more here.
    if (!AnnullaUltimaModifica(*m_dialoghi, m_percorso))
        return;
    // Restoring can move lines, so the results are dropped, as after Elimina.
    m_trovate.clear();
    m_lista->clear();
    Aggiorna();
    emit StoricoModificato();
}

// The buttons, the undo one included, are refreshed before the message, and StoricoModificato
// comes last.
void FinestraCorreggi::Modificato(const QString &fatto)
{
    Aggiorna();
    m_dialoghi->Messaggio(fatto);
    emit StoricoModificato();
}

// Checks that an undo exists, asks for confirmation, then restores; each failed step shows its own
// message and returns false.
bool AnnullaUltimaModifica(Dialoghi &dialoghi, const QString &percorso)
{
    const FileStorico file = Scrittore(percorso);
    if (!file.CeDaAnnullare()) {
        dialoghi.Messaggio(QStringLiteral("Non c'è nessuna modifica dello storico da annullare."));
        return false;
    }
    if (!dialoghi.ConfermaNo(QStringLiteral("Rimettere lo storico com'era prima dell'ultima correzione o "
                                            "eliminazione?"))) {
        dialoghi.Messaggio(QStringLiteral("Operazione annullata."));
        return false;
    }
    const Esito<std::optional<ModificaStorico>> scritto = file.RipristinaUltima();
    if (!scritto) {
        dialoghi.Messaggio(scritto.Messaggio());
        return false;
    }
    dialoghi.Messaggio(QStringLiteral("Ultima modifica dello storico annullata."));
    return true;
}
