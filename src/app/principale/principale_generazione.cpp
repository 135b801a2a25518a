// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers of the simulator, the combined generator and the quick generator.
#include "app/principale/principale.h"
#include "core/tabella.h"
#include "app/gestorebiglietti.h"
#include "app/gestorestorico.h"

#include "app/dialoghi/dialoghi.h"
#include "app/documentistampa.h"
#include "app/principale/listbox.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "generation/casuale.h"
#include "generation/combinato.h"
#include "generation/filebiglietti.h"
#include "generation/simulatore.h"
#include "generation/stampa.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QValueAxis>

namespace {

// The axes that show one labelled bar per number; made once, reused after.
void PreparaAssi(QChart *grafico, QBarSeries *serie, const QStringList &etichette)
{
    // Axes already attached by an earlier press are found and reused, so pressing again does not
    // pile up new axes.
    QBarCategoryAxis *categorie = nullptr;
    QValueAxis *valori = nullptr;
    for (QAbstractAxis *asse : serie->attachedAxes()) {
        if (!categorie)
            categorie = qobject_cast<QBarCategoryAxis *>(asse);
        if (!valori)
            valori = qobject_cast<QValueAxis *>(asse);
    }
    if (!categorie) {
        categorie = new QBarCategoryAxis(grafico);
        grafico->addAxis(categorie, Qt::AlignBottom);
        serie->attachAxis(categorie);
    }
    if (!valori) {
        valori = new QValueAxis(grafico);
        // The bar heights are the numbers themselves, shown on a fixed range from 0 to 90 with 7
        // ticks.
        valori->setRange(0, 90);
        valori->setTickCount(7);
        valori->setLabelFormat(QStringLiteral("%d"));
        grafico->addAxis(valori, Qt::AlignLeft);
        serie->attachAxis(valori);
    }
    // The labels are replaced on every call, so they match the bars just added.
    categorie->setCategories(etichette);
}

// The strategy list's place is the strategy: the one conversion from the list.
std::optional<Strategia> StrategiaSelezionata(const TListBox *lista)
{
    // Empty when the selected place maps to no strategy.
    return StrategiaAlPosto(lista->IndiceSelezionato());
}

} // namespace

void T_PRINCIPALE::ListBox8Click()
{
    const std::optional<Strategia> strategia = StrategiaSelezionata(ListBox[8]);
    // With no strategy, the description is cleared.
    LabelInfo->setText(strategia ? DescrizioneStrategia(*strategia) : QString());
}

void T_PRINCIPALE::ButtonSimulaClick()
{
    // Anything under 1 is refused before the list or the label is touched.
    const qint32 SimulazioneGiocate = GiocateRichieste(EditNumeroGiocate->text());
    if (SimulazioneGiocate < 1) {
        m_dialoghi->Messaggio(QStringLiteral("Il numero di giocate deve essere almeno 1."));
        return;
    }
    // No selection runs the first strategy.
    const Strategia strategia = StrategiaSelezionata(ListBox[8]).value_or(Strategia::Frequenti);
    // The label changes only when the strategy has a simulation description.
    if (const auto descrizione = DescrizioneSimula(strategia))
        LabelInfo->setText(*descrizione);
    // Emptied first, so the list holds only this run's plays.
    ListBox[7]->clear();

    const EsitoSimulazione esito = Simula(Estrazioni(), strategia, SimulazioneGiocate);
    if (!esito.Registro.isEmpty())
        AccodaLog(esito.Registro.join(QLatin1Char('\n')));
    // The plays and their export table are kept even when the run stops early; only the copy below
    // waits for a finished run.
    ListBox[7]->addItems(esito.Giocate);
    // The values are captured by copy, and the table is built only when "Esporta…" asks for it.
    m_tabelleListe[7] = [giocate = esito.Valori] { return TabellaGiocate(giocate); };
    if (!esito.Completata()) {
        m_dialoghi->Messaggio(esito.Messaggio);
        return;
    }
    CopyListBoxToStringList(ListBox[7]);
}

void T_PRINCIPALE::BtnIrrClick()
{
    // Combines the strategies listed in ListBox8 over the history's tables; the detailed mode's
    // result is used only for its log.
    const GiocataCombinata giocata =
        GeneraCombinata(m_storico->Tabelle(), StrategieInElenco(ListBox[8]->Righe()), ModoCombinato::Dettagliato);
    MemoIrrazionale->appendPlainText(giocata.Registro.join(QLatin1Char('\n')));
}

void T_PRINCIPALE::Button12Click()
{
    QChart *grafico = Chart1->chart();
    if (grafico->series().isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Errore: Nessuna serie nel grafico!"));
        return;
    }
    auto *Serie = qobject_cast<QBarSeries *>(grafico->series().constFirst());
    if (!Serie) {
        m_dialoghi->Messaggio(QStringLiteral("Errore: Nessuna serie a barre nel grafico!"));
        return;
    }
    // Clearing the old bars first makes each press show one set.
    Serie->clear();

    const GiocataCombinata giocata =
        GeneraCombinata(m_storico->Tabelle(), StrategieInElenco(ListBox[8]->Righe()), ModoCombinato::Grafico);
    MemoIrrazionale->appendPlainText(giocata.Registro.join(QLatin1Char('\n')));

    QStringList etichette;
    // The set has no label; once appended, the series owns it.
    auto *barre = new QBarSet(QString());
    for (const qint32 numero : giocata.Numeri) {
        barre->append(numero);
        etichette.append(QString::number(numero));
    }
    Serie->append(barre);
    Serie->setLabelsVisible(true);
    // The axes are set up after the bars are in the series, so their labels are the ones just
    // built.
    PreparaAssi(grafico, Serie, etichette);
}

void T_PRINCIPALE::btnGeneraClick()
{
    // Seeded before each quick play.
    Randomize();
    for (QLineEdit *edit : E)
        edit->clear();
    const QList<qint32> Numeri = GiocataRapida();
    // GiocataRapida must give at least six numbers, one for each box.
    for (int i = 0; i < 6; ++i)
        E[i]->setText(QString::number(Numeri.at(i)));
    // The counter is raised before it numbers the new line.
    Controllo::Incrementa(FEstrazioneCount);
    // The book's change puts the line in lstEstrazioni.
    m_biglietti->Accoda(RigaBiglietto(FEstrazioneCount, Numeri));
}

void T_PRINCIPALE::Button1Click()
{
    // The list empties with the file: a file that cannot be emptied keeps
    // its lines, and so does the list that shows them.
    m_biglietti->Svuota();
}

void T_PRINCIPALE::BigliettiCambiati(qsizetype invariate)
{
    // The book's lines after the change; invariate counts the leading lines that stayed the same.
    const QStringList &righe = m_biglietti->Righe();
    // An append adds its lines at the end, so the list keeps its selection
    // and where it was scrolled to.
    if (invariate == lstEstrazioni->count())
        lstEstrazioni->addItems(righe.mid(invariate));
    else
        lstEstrazioni->ImpostaRighe(righe);
}

void T_PRINCIPALE::Button2Click()
{
    // Prints straight to the default printer with no dialog, reading the tickets from the file
    // rather than from the book.
    const QString percorso = PercorsoFileBiglietti();
    if (!QFileInfo::exists(percorso)) {
        m_dialoghi->Messaggio(QStringLiteral("Nessun biglietto da stampare: il file %1 non esiste.").arg(percorso));
        return;
    }
    const QStringList righe = LeggiBiglietti(percorso);
    if (righe.isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Nessun biglietto da stampare: il file %1 è vuoto.").arg(percorso));
        return;
    }
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    if (predefinita.isNull()) {
        m_dialoghi->Messaggio(QStringLiteral("Nessuna stampante predefinita: impossibile stampare i biglietti."));
        return;
    }
    // The default printer at high resolution; with no default printer, nothing is printed.
    QPrinter stampante(predefinita, QPrinter::HighResolution);
    StampaRighe(stampante, righe);
}

void T_PRINCIPALE::StampaBiglietti()
{
    // Unlike Button2, these are the book's lines in memory, and the print goes through the preview
    // and the print dialog.
    const QStringList &righe = m_biglietti->Righe();
    if (righe.isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Nessun biglietto da stampare: usare \"Genera Numeri\" o salvare un "
                                             "sistema con \"Salva nei biglietti\"."));
        return;
    }
    // The cost on the page needs prices the settings can give.
    const Esito<Sistemi::Prezzi> prezzi = Sistemi::PrezziDaImpostazioni(m_impostazioni);
    if (!prezzi) {
        m_dialoghi->Messaggio(prezzi.Messaggio());
        return;
    }
    const DocumentoStampa documento =
        DocumentoBiglietti(righe, m_biglietti->Percorso(), *prezzi, QDate::currentDate());
    // The document is copied into the callback, so it does not rely on this function's locals when
    // the print runs.
    m_dialoghi->Stampa(QStringLiteral("Biglietti"),
                       [documento](QPrinter &stampante) { StampaDocumento(stampante, documento); });
}
