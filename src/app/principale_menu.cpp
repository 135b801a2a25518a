// The menu bar above the yellow strip and what it reaches: reloading the
// history, exporting the report lists and tables, the analysis windows and
// the about box.
#include "app/principale.h"

#include "analysis/esporta.h"
#include "app/avvio.h"
#include "app/dialoghi.h"
#include "app/finestreanalisi.h"
#include "app/listbox.h"
#include "app/memorighe.h"
#include "core/licenza.h"
#include "history/modellostorico.h"

#include <QAction>
#include <QCoreApplication>
#include <QThread>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>

// Builds the menu bar. Every action runs through Esegui, so exceptions raised by menu handlers go
// to the window's error handling.
void T_PRINCIPALE::CreaMenu()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("MenuPrincipale"));
    // The object names set by voce are the keys that AzioniSulFile looks up with findChild to lock
    // "AzioneRicarica" and "AzioneImporta" during a save.
    const auto voce = [this](QMenu *menu, const char *nome, const QString &testo, const QKeySequence &tasti,
                             std::function<void()> azione) {
        QAction *a = menu->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tasti);
        // The std::function is captured by value, so it stays valid after CreaMenu returns.
        connect(a, &QAction::triggered, this, [this, azione] { Esegui(azione); });
        return a;
    };

    QMenu *file = barra->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    voce(file, "AzioneRicarica", QStringLiteral("&Ricarica storico"), QKeySequence(Qt::Key_F5), [this] { RicaricaStorico(); });
    // Draws added from an archive show at once, as after F5.
    voce(file, "AzioneImporta", QStringLiteral("&Importa storico…"), {}, [this] {
        // The bare name is resolved against the current working directory. It is the same name the
        // new-draw save writes to, so an import and a save target the same file.
        if (ImportaStorico(*m_dialoghi, QStringLiteral("DatiGransorte.csv")))
            RicaricaStorico();
    });
    voce(file, "AzioneEsporta", QStringLiteral("&Esporta…"), {}, [this] { Esporta(); });
    file->addSeparator();
    // Ctrl+Q closes the main window through its normal close handling.
    voce(file, "AzioneEsci", QStringLiteral("E&sci"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu *analisi = barra->addMenu(QStringLiteral("&Analisi"));
    analisi->setObjectName(QStringLiteral("MenuAnalisi"));
    voce(analisi, "AzioneRitardi", QStringLiteral("&Ritardi e frequenze"), {}, [this] { ApriAnalisi(Analisi::Ritardi); });
    voce(analisi, "AzioneGrafico", QStringLiteral("&Grafico frequenze"), {}, [this] { ApriAnalisi(Analisi::Grafico); });
    voce(analisi, "AzioneUniformita", QStringLiteral("&Test di uniformità"), {},
         [this] { ApriAnalisi(Analisi::Uniformita); });
    voce(analisi, "AzioneStoriaNumero", QStringLiteral("&Storia di un numero"), {},
         [this] { ApriAnalisi(Analisi::StoriaNumero); });
    analisi->addSeparator();
    voce(analisi, "AzioneControllo", QStringLiteral("&Controllo storico"), {}, [this] { ApriAnalisi(Analisi::Controllo); });

    QMenu *verifica = barra->addMenu(QStringLiteral("&Verifica"));
    verifica->setObjectName(QStringLiteral("MenuVerifica"));
    voce(verifica, "AzioneVerificaBiglietti", QStringLiteral("Verifica &biglietti"), {},
         [this] { ApriVerificaBiglietti(); });
    voce(verifica, "AzioneVerificaStrategie", QStringLiteral("Verifica &strategie"), {},
         [this] { ApriVerificaStrategie(); });

    QMenu *aiuto = barra->addMenu(QStringLiteral("A&iuto"));
    aiuto->setObjectName(QStringLiteral("MenuAiuto"));
    voce(aiuto, "AzioneInformazioni", QStringLiteral("&Informazioni su Gransorte"), {}, [this] { Informazioni(); });

    // The tabs keep their size: the window grows by the menu bar.
    resize(width(), height() + barra->sizeHint().height());
}

// One window per analysis kind, created on first request and kept in m_finestreAnalisi under its
// enum value. Later requests only bring it forward.
FinestraAnalisi *T_PRINCIPALE::ApriAnalisi(Analisi analisi)
{
    // A reference into the array, so the assignments in the switch also store the window.
    FinestraAnalisi *&finestra = m_finestreAnalisi[static_cast<size_t>(analisi)];
    if (!finestra) {
        switch (analisi) {
        case Analisi::Ritardi: {
            // The windows are built without data; they receive the draws and the load log through
            // ImpostaStorico just below.
            auto *ritardi = new FinestraRitardi(m_dialoghi, this);
            connect(ritardi, &FinestraRitardi::StoriaRichiesta, this, [this](int numero) { ApriStoriaNumero(numero); });
            finestra = ritardi;
            break;
        }
        case Analisi::Grafico:
            finestra = new FinestraGrafico(m_dialoghi, this);
            break;
        case Analisi::Uniformita:
            finestra = new FinestraUniformita(m_dialoghi, this);
            break;
        case Analisi::StoriaNumero:
            finestra = new FinestraStoriaNumero(m_dialoghi, this);
            break;
        case Analisi::Controllo:
            finestra = new FinestraControllo(m_dialoghi, this);
            break;
        }
        // Only new windows are filled here. Afterwards, RicaricaStorico refreshes every existing
        // one through its AggiornaFinestre guard.
        finestra->ImpostaStorico(Estrazioni, m_logCaricamento);
    }
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    return finestra;
}

void T_PRINCIPALE::ApriStoriaNumero(int numero)
{
    const FinestraAnalisi *ritardi = m_finestreAnalisi[static_cast<size_t>(Analisi::Ritardi)];
    // The StoriaNumero slot only ever holds the FinestraStoriaNumero created by its case, so the
    // static_cast matches the real type.
    auto *storia = static_cast<FinestraStoriaNumero *>(ApriAnalisi(Analisi::StoriaNumero));
    if (ritardi)
        storia->ImpostaPeriodo(ritardi->PeriodoScelto());
    storia->ImpostaNumero(numero);
}

// Returns at once while the save worker exists, so the file is never read while it is being
// rewritten.
void T_PRINCIPALE::RicaricaStorico()
{
    // The file is being rewritten: its menu entries wait, and so does this.
    if (m_aggiorna)
        return;
    // Whatever happens while reading, the open analyses show what was loaded.
    struct AggiornaFinestre
    {
        T_PRINCIPALE *p;
        // The destructor also runs during stack unwinding. If loading throws part way, the open
        // windows still receive whatever Estrazioni and the log hold at that point, and the
        // verification windows are updated after them.
        ~AggiornaFinestre()
        {
            // Slots for kinds never opened are null and are skipped.
            for (FinestraAnalisi *finestra : p->m_finestreAnalisi)
                if (finestra)
                    finestra->ImpostaStorico(p->Estrazioni, p->m_logCaricamento);
            p->AggiornaFinestreVerifica();
        }
    } aggiorna{this};

    // As at start-up: the list emptied, the grid with it, then the log,
    // the grid and the combined generator's tables.
    Estrazioni.clear();
    // The draws and the log are emptied before loading so that the new file's content does not mix
    // with the old.
    m_logCaricamento.clear();
    // The grid is refilled with the now empty list before loading, so it does not keep showing the
    // old rows meanwhile.
    m_modelloStorico->Riempi(Estrazioni);
    MemoLog->clear();
    CaricaCSV(QStringLiteral("DatiGransorte.csv"));
    VisualizzaStorico();
    RiempiTabelleGeneratore();
}

// Lists the non-empty report lists and the visible analysis windows, lets the user pick one and a
// file name, then builds the table and writes it as CSV.
void T_PRINCIPALE::Esporta()
{
    struct Voce
    {
        QString nome;
        QString file;
        std::function<Tabella()> tabella;
    };
    QList<Voce> voci;
    const struct
    {
        int lista;
        ::Esporta::Report report;
        const char *nome;
        const char *file;
    } liste[] = {
        {1, ::Esporta::Report::PiuFrequenti, "Numeri più frequenti", "numeri_piu_frequenti.csv"},
        {2, ::Esporta::Report::MenoFrequenti, "Numeri meno frequenti", "numeri_meno_frequenti.csv"},
        {3, ::Esporta::Report::MaiEstratti, "Mai estratti", "mai_estratti.csv"},
        {4, ::Esporta::Report::PerPosizione, "Numeri più frequenti per posizione", "frequenti_per_posizione.csv"},
        {5, ::Esporta::Report::Medie, "Media numerica", "media_numerica.csv"},
        {6, ::Esporta::Report::Ambi, "Ambi frequenti", "ambi_frequenti.csv"},
        {7, ::Esporta::Report::Giocate, "Giocate simulate", "giocate_simulate.csv"},
    };
    for (const auto &l : liste) {
        // The list itself is captured, not its lines, so the table is built from what the list
        // shows at the moment of the export.
        const TListBox *lista = ListBox[l.lista];
        if (lista->count() == 0)
            continue;
        // TabellaReport turns the list's displayed lines into a table, using the layout of the
        // given report kind.
        voci.append({QString::fromUtf8(l.nome), QLatin1String(l.file), [lista, report = l.report] {
                         return ::Esporta::TabellaReport(report, lista->Righe());
                     }});
    }
    // The suggested file name drops the first eight characters of the window's object name and
    // lowercases the rest. For a name such as "FinestraGrafico", this gives "grafico.csv".
    for (const FinestraAnalisi *finestra : m_finestreAnalisi)
        if (finestra && finestra->isVisible())
            voci.append({finestra->windowTitle(), finestra->objectName().mid(8).toLower() + QStringLiteral(".csv"),
                         [finestra] { return finestra->TabellaDaEsportare(); }});

    if (voci.isEmpty()) {
        m_dialoghi->Messaggio(QStringLiteral("Niente da esportare: eseguire prima un report della scheda "
                                             "\"LOTTO CON STORICO DAL 2015\" o aprire un'analisi dal menu Analisi."));
        return;
    }
    QStringList nomi;
    for (const Voce &v : voci)
        nomi.append(v.nome);
    // An index outside 0..size-1 ends without writing.
    const int scelta = m_dialoghi->Scegli(QStringLiteral("Esporta"), QStringLiteral("Che cosa esportare in CSV?"), nomi);
    if (scelta < 0 || scelta >= voci.size())
        return;
    const QString nome =
        m_dialoghi->NomeFileDaSalvare(QStringLiteral("Esporta in CSV"), voci.at(scelta).file, QStringLiteral("File CSV (*.csv)"));
    if (nome.isEmpty())
        return;
    // ScriviFile returns a message only when writing fails, and that message is shown. An empty
    // optional means success and nothing is shown.
    if (const std::optional<QString> errore = ::Esporta::ScriviFile(nome, ::Esporta::Csv(voci.at(scelta).tabella())))
        m_dialoghi->Messaggio(*errore);
}

// The version macro and the licence notice fill the two placeholders of the about text.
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
