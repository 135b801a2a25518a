// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar above the yellow strip and what it reaches: reloading the
// history, exporting the report lists and tables, the analysis windows, the
// guide and the about box.
#include "app/principale/principale.h"
#include "core/tabella.h"

#include "core/esporta.h"
#include "app/avvio.h"
#include "app/dialoghi/dialoghi.h"
#include "app/guida/finestraguida.h"
#include "app/strumenti/finestraambi.h"
#include "app/strumenti/finestracorreggi.h"
#include "app/strumenti/finestraforme.h"
#include "app/strumenti/finestrasistemi.h"
#include "app/strumenti/finestreanalisi.h"
#include "app/principale/dialogoservizioai.h"
#include "app/principale/listbox.h"
#include "history/logcaricamento.h"
#include "app/principale/memorighe.h"
#include "app/modelli/modellostorico.h"
#include "app/gestorestorico.h"
#include "core/licenza.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>

// Each action is routed through Esegui, the same wrapper that the save worker's rethrown errors
// pass through. An exception from any menu entry therefore reaches the window's error handling
// rather than escaping the Qt slot.
void T_PRINCIPALE::CreaMenu()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("MenuPrincipale"));
    // The object name given to each action is the key that findChild uses elsewhere to disable
    // "AzioneRicarica" and "AzioneImporta" while a save runs. Renaming either one silently stops
    // that locking.
    const auto voce = [this](QMenu *menu, const char *nome, const QString &testo, const QKeySequence &tasti,
                             std::function<void()> azione) {
        QAction *a = menu->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tasti);
        // The action is captured by value into the slot, so the std::function outlives this call.
        // The QAction itself belongs to the menu it was added to.
        connect(a, &QAction::triggered, this, [this, azione] { Esegui(azione); });
        return a;
    };

    QMenu *file = barra->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    voce(file, "AzioneRicarica", QStringLiteral("&Ricarica storico"), QKeySequence(Qt::Key_F5), [this] { RicaricaStorico(); });
    // Draws added from an archive show at once, as after F5.
    voce(file, "AzioneImporta", QStringLiteral("&Importa storico…"), {}, [this] {
        // The reload happens only when ImportaStorico reports true, so a cancelled or failed
        // import leaves the grid and the open windows as they were.
        if (ImportaStorico(*m_dialoghi, *m_passiImporta, m_storico->Percorso()))
            RicaricaStorico();
    });
    voce(file, "AzioneEsporta", QStringLiteral("&Esporta…"), {}, [this] { Esporta(); });
    // QKeySequence::Print maps to the platform's standard print shortcut rather than a fixed key.
    voce(file, "AzioneStampa", QStringLiteral("S&tampa…"), QKeySequence::Print, [this] { StampaBiglietti(); });
    file->addSeparator();
    // close() passes through the window's normal close handling; it does not quit the application
    // directly.
    voce(file, "AzioneEsci", QStringLiteral("E&sci"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    // Corrections of the history file, each shown at once as after F5.
    QMenu *storico = barra->addMenu(QStringLiteral("S&torico"));
    storico->setObjectName(QStringLiteral("MenuStorico"));
    voce(storico, "AzioneCorreggi", QStringLiteral("&Correggi o elimina un'estrazione…"), {}, [this] { ApriCorreggi(); });
    // As with the import, the grid is refreshed only when an undo actually took place.
    voce(storico, "AzioneAnnullaModifica", QStringLiteral("&Annulla l'ultima modifica"), {}, [this] {
        if (AnnullaUltimaModifica(*m_dialoghi, m_storico->Percorso()))
            RicaricaStorico();
    });

    QMenu *analisi = barra->addMenu(QStringLiteral("&Analisi"));
    analisi->setObjectName(QStringLiteral("MenuAnalisi"));
    voce(analisi, "AzioneRitardi", QStringLiteral("&Ritardi e frequenze"), {}, [this] { ApriAnalisi(Analisi::Ritardi); });
    voce(analisi, "AzioneGrafico", QStringLiteral("&Grafico frequenze"), {}, [this] { ApriAnalisi(Analisi::Grafico); });
    voce(analisi, "AzioneUniformita", QStringLiteral("&Test di uniformità"), {},
         [this] { ApriAnalisi(Analisi::Uniformita); });
    voce(analisi, "AzioneStoriaNumero", QStringLiteral("&Storia di un numero"), {},
         [this] { ApriAnalisi(Analisi::StoriaNumero); });
    voce(analisi, "AzioneForme", QStringLiteral("&Forme delle estrazioni"), {}, [this] { ApriAnalisi(Analisi::Forme); });
    voce(analisi, "AzioneAmbi", QStringLiteral("&Ambi ritardatari"), {}, [this] { ApriAnalisi(Analisi::Ambi); });
    analisi->addSeparator();
    voce(analisi, "AzioneControllo", QStringLiteral("&Controllo storico"), {}, [this] { ApriAnalisi(Analisi::Controllo); });

    QMenu *verifica = barra->addMenu(QStringLiteral("&Verifica"));
    verifica->setObjectName(QStringLiteral("MenuVerifica"));
    voce(verifica, "AzioneVerificaBiglietti", QStringLiteral("Verifica &biglietti"), {},
         [this] { ApriVerificaBiglietti(); });
    voce(verifica, "AzioneVerificaStrategie", QStringLiteral("Verifica &strategie"), {},
         [this] { ApriVerificaStrategie(); });

    QMenu *sistemi = barra->addMenu(QStringLiteral("&Sistemi"));
    sistemi->setObjectName(QStringLiteral("MenuSistemi"));
    voce(sistemi, "AzioneSistemi", QStringLiteral("Sistema &integrale, ridotto o condizionato…"), {},
         [this] { ApriSistemi(); });

    QMenu *impostazioni = barra->addMenu(QStringLiteral("I&mpostazioni"));
    impostazioni->setObjectName(QStringLiteral("MenuImpostazioni"));
    voce(impostazioni, "AzioneServizioAI", QStringLiteral("Servizio &AI…"), {}, [this] { ApriServizioAI(); });

    QMenu *aiuto = barra->addMenu(QStringLiteral("A&iuto"));
    aiuto->setObjectName(QStringLiteral("MenuAiuto"));
    // F1 opens the section of the tab in front; the contents lead to the rest.
    voce(aiuto, "AzioneGuida", QStringLiteral("&Guida"), QKeySequence::HelpContents, [this] {
        // The help section is chosen by the object name of the tab page in front. Renaming a page
        // changes which section F1 opens.
        Guida::Apri(this, PageControl1->currentWidget()->objectName());
    });
    voce(aiuto, "AzioneInformazioni", QStringLiteral("&Informazioni su Gransorte"), {}, [this] { Informazioni(); });

    // The tabs keep their size: the window grows by the menu bar.
    resize(width(), height() + barra->sizeHint().height());
}

// Lazily creates one window per kind and keeps it in m_finestreAnalisi, indexed by the enum value.
// Later calls create nothing new; they only bring the existing window forward. The window is
// returned so callers can configure it, as ApriStoriaNumero does.
FinestraAnalisi *T_PRINCIPALE::ApriAnalisi(Analisi analisi)
{
    // This is a reference to the array slot, so assigning finestra below also stores the new
    // window in m_finestreAnalisi.
    FinestraAnalisi *&finestra = m_finestreAnalisi[static_cast<size_t>(analisi)];
    if (!finestra) {
        switch (analisi) {
        case Analisi::Ritardi: {
            auto *ritardi = new FinestraRitardi(m_storico, m_dialoghi, this);
            // A request from the delays window opens the single-number history, so the two stay
            // linked for as long as both exist.
            connect(ritardi, &FinestraRitardi::StoriaRichiesta, this, [this](int numero) { ApriStoriaNumero(numero); });
            finestra = ritardi;
            break;
        }
        case Analisi::Grafico:
            finestra = new FinestraGrafico(m_storico, m_dialoghi, this);
            break;
        case Analisi::Uniformita:
            finestra = new FinestraUniformita(m_storico, m_dialoghi, this);
            break;
        case Analisi::StoriaNumero:
            finestra = new FinestraStoriaNumero(m_storico, m_dialoghi, this);
            break;
        case Analisi::Controllo:
            finestra = new FinestraControllo(m_storico, m_dialoghi, this);
            break;
        case Analisi::Forme: {
            auto *forme = new FinestraForme(m_storico, m_dialoghi, this);
            // A shape picked in the forms window becomes a condition in the systems window, which
            // ApriSistemi opens or reuses.
            connect(forme, &FinestraForme::SistemaRichiesto, this,
                    [this](const Sistemi::Filtri &condizione, const QString &nota) {
                        ApriSistemi()->ImpostaCondizione(condizione, nota);
                    });
            finestra = forme;
            break;
        }
        case Analisi::Ambi:
            finestra = new FinestraAmbi(m_storico, m_dialoghi, this);
            break;
        }
        // Only a newly created window reads the history here. After that, the history's owner
        // tells every open window about each reload.
        finestra->RileggiStorico();
    }
    // show, raise and activateWindow together bring back a window that is hidden or covered and
    // give it focus.
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    return finestra;
}

// When the delays window exists, its chosen period is copied over, so the history shows the same
// span the user was looking at.
void T_PRINCIPALE::ApriStoriaNumero(int numero)
{
    const FinestraAnalisi *ritardi = m_finestreAnalisi[static_cast<size_t>(Analisi::Ritardi)];
    // The StoriaNumero slot is filled only by its own case in ApriAnalisi, which creates a
    // FinestraStoriaNumero, so the cast matches the real type.
    auto *storia = static_cast<FinestraStoriaNumero *>(ApriAnalisi(Analisi::StoriaNumero));
    if (ritardi)
        storia->ImpostaPeriodo(ritardi->PeriodoScelto());
    storia->ImpostaNumero(numero);
}

// The entry window is not cached: each call creates a new one. It returns nullptr, without opening
// anything, while a save is in progress.
FinestraCorreggi *T_PRINCIPALE::ApriCorreggi()
{
    // The entry's save on its worker writes the same file: one at a time.
    if (m_storico->AggiuntaInCorso())
        return nullptr;
    auto *finestra = new FinestraCorreggi(m_storico->Percorso(), m_dialoghi, this);
    // The window deletes itself when closed, so repeated openings do not pile up children under
    // the main window.
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    // The reload goes through Esegui, so a failure while rereading the corrected file reaches the
    // same error handling as a menu action.
    connect(finestra, &FinestraCorreggi::StoricoModificato, this, [this] { Esegui([this] { RicaricaStorico(); }); });
    finestra->show();
    return finestra;
}

void T_PRINCIPALE::RicaricaStorico()
{
    // The file is being rewritten: its menu entries wait, and so does this.
    if (m_storico->AggiuntaInCorso())
        return;
    // As at start-up: the log, then the grid; the owner empties the history
    // first, fills the generator's tables, and tells every open window.
    MemoLog->clear();
    // Because the memo was just cleared, the load log replaces the previous text instead of being
    // appended after it.
    CaricaCSV(m_storico->Percorso());
    VisualizzaStorico();
}

// Collects every export candidate, asks the user to pick one and a file name, and only then builds
// and writes the CSV. Cancelling either dialog writes nothing.
void T_PRINCIPALE::Esporta()
{
    // The csv member is called only for the chosen entry, so unchosen candidates cost nothing.
    struct Voce
    {
        QString nome;
        QString file;
        std::function<QByteArray()> csv;
    };
    QList<Voce> voci;
    const struct
    {
        int lista;
        const char *nome;
        const char *file;
    } liste[] = {
        {1, "Numeri più frequenti", "numeri_piu_frequenti.csv"},
        {2, "Numeri meno frequenti", "numeri_meno_frequenti.csv"},
        {3, "Mai estratti", "mai_estratti.csv"},
        {4, "Numeri più frequenti per posizione", "frequenti_per_posizione.csv"},
        {5, "Media numerica", "media_numerica.csv"},
        {6, "Ambi frequenti", "ambi_frequenti.csv"},
        {7, "Giocate simulate", "giocate_simulate.csv"},
    };
    for (const auto &l : liste) {
        // The list's figures, not its text: a list emptied in code has none to give.
        if (ListBox[l.lista]->count() == 0 || !m_tabelleListe[l.lista])
            continue;
        // The table function is copied into the lambda, so the CSV reflects the report values
        // stored by MostraReport at the moment of the export.
        voci.append({QString::fromUtf8(l.nome), QLatin1String(l.file),
                     [tabella = m_tabelleListe[l.lista]] { return ::Esporta::Csv(tabella()); }});
    }
    // Every open tool window, under the name its own "Esporta…" offers.
    for (const FinestraStrumento *finestra : findChildren<FinestraStrumento *>(Qt::FindDirectChildrenOnly))
        if (finestra->isVisible() && finestra->EsportaPossibile())
            voci.append({finestra->windowTitle(), finestra->NomeFileEsportazione(),
                         [finestra] { return finestra->CsvDaEsportare(); }});

    // An empty list of candidates means no report has been run and no tool window is open.
    if (voci.isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Niente da esportare: eseguire prima un report della scheda "
                                             "\"LOTTO CON STORICO DAL 2015\" o aprire un'analisi dal menu Analisi."));
        return;
    }
    QStringList nomi;
    for (const Voce &v : voci)
        nomi.append(v.nome);
    // Any index outside 0..size-1 ends the export without writing.
    const int scelta = m_dialoghi->Scegli(QStringLiteral("Esporta"), QStringLiteral("Che cosa esportare in CSV?"), nomi);
    if (scelta < 0 || scelta >= voci.size())
        return;
    // Each candidate's own file name is offered as the suggested name in the save dialog.
    const QString nome =
        m_dialoghi->NomeFileDaSalvare(QStringLiteral("Esporta in CSV"), voci.at(scelta).file, QStringLiteral("File CSV (*.csv)"));
    if (nome.isEmpty())
        return;
    // A failed write shows the message carried by Esito. A successful one ends silently.
    if (const Esito<void> scritto = ::Esporta::ScriviFile(nome, voci.at(scelta).csv()); !scritto)
        m_dialoghi->Messaggio(scritto.Messaggio());
}

// The version comes from the GRANSORTE_VERSIONE macro and the licence text from AvvisoLicenza,
// both filled into the message's placeholders.
void T_PRINCIPALE::Informazioni()
{
    m_dialoghi->Messaggio(
        QStringLiteral("Gransorte %1\n\n"
                       "Statistiche sulle estrazioni del Gransorte: un prototipo didattico.\n\n"
                       "%2\n"
                       "Le estrazioni sono casuali: ogni numero ha la stessa probabilità di uscire a ogni "
                       "estrazione, e nessuna statistica sulle estrazioni passate permette di prevedere le prossime.")
            .arg(QStringLiteral(GRANSORTE_VERSIONE), QString::fromUtf8(AvvisoLicenza)));
}
