// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/principale/chiaveai.h"
#include "core/impostazioni.h"
#include "core/righe.h"
#include "generation/tabelle.h"
#include "history/estrazione.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ClienteChat;
class Dialoghi;
class DialogoServizioAI;
class Portachiavi;
struct EsitoChat;
class FinestraVerificaBiglietti;
class FinestraVerificaStrategie;
class FinestraSistemi;
class GestoreBiglietti;
class FinestraCorreggi;
class GrigliaStorico;
class LogCaricamento;
class MemoRighe;
class ModelloStorico;
class PassiImporta;
class GestoreStorico;
class TListBox;
struct Tabella;
namespace Statistiche {
struct ValoriReport;
}
class FinestraAnalisi;
class FinestraStoriaNumero;
class QAction;
class QChartView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QTabWidget;
class QTextDocument;
class QTextEdit;
class QTimer;
class QWidget;

// The one window of the program. Controls carry their names as objectName;
// each handler is named after its control and event and stays thin: the
// rules live in the logic it calls.
class T_PRINCIPALE : public QMainWindow
{
    Q_OBJECT

public:
    // Runs the start-up (FormCreate) before returning, so its messages come
    // before the window is shown. Without dialoghi the real boxes are used.
    // storicoVuotoDetto: the first-start question has just told the user that
    // there is no history, so start-up does not say it again.
    explicit T_PRINCIPALE(Dialoghi *dialoghi = nullptr, QWidget *parent = nullptr,
                          bool storicoVuotoDetto = false);
    ~T_PRINCIPALE() override;

    // The history's owner: every window reads the draws from it.
    GestoreStorico *storico() const { return m_storico; }
    // The ticket book's owner: the tab's list and the windows follow it.
    GestoreBiglietti *biglietti() const { return m_biglietti; }
    const TEstrazioni &EstrazioniCaricate() const;
    const TabelleGeneratore &Tabelle() const;
    qint32 EstrazioneCount() const { return FEstrazioneCount; }

    // Start-up and shut-down
    void FormCreate();
    void FormDestroy();
    void Button9Click();

    // History
    void CaricaCSV(const QString &FileName);
    void VisualizzaStorico();
    void Button10Click();
    void Button11Click();
    void ButtonAggiornaClick();

    // Statistics
    void CopyListBoxToStringList(TListBox *ListBox);
    void ListBox1Click();
    void ListBox2Click();
    void ListBox3Click();
    void ListBox4Click();
    void ListBox5Click();
    void ListBox6Click();
    void ListBox7Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();

    // Number generation
    void ListBox8Click();
    void ButtonSimulaClick();
    void BtnIrrClick();
    void Button12Click();
    void btnGeneraClick();
    void Button1Click();
    void Button2Click();

    // AI: the question goes out on its own thread; the window goes on, and
    // the answer or the failure comes to RispostaChatGPT.
    void ButtonInviaClick();
    void ButtonAnnullaClick();
    // False, with nothing sent, while a question is running.
    bool InviaRichiestaChatGPT(const QString &Input);
    void RispostaChatGPT(const EsitoChat &esito);
    bool RichiestaAIInCorso() const;
    // Menu "Impostazioni": the AI service's key, address and model.
    DialogoServizioAI *ApriServizioAI();
    // For tests: a keyring of their own in place of the desktop's, before
    // anything has read it; the window takes it as its child.
    void ImpostaPortachiavi(Portachiavi *portachiavi);

    // Menu bar: the history reloaded as at start-up, exports, the analysis
    // windows (created on first use, then shown again), the about box.
    enum class Analisi { Ritardi, Grafico, Uniformita, StoriaNumero, Controllo, Forme, Ambi };
    void RicaricaStorico();
    void Esporta();
    // "File" > "Stampa…": the ticket book with a preview and the
    // print dialog, many plays a page.
    void StampaBiglietti();
    void Informazioni();
    FinestraAnalisi *ApriAnalisi(Analisi analisi);
    void ApriStoriaNumero(int numero);
    // Menu "Verifica": the two windows, created on first use, then shown again.
    FinestraVerificaBiglietti *ApriVerificaBiglietti();
    FinestraVerificaStrategie *ApriVerificaStrategie();
    FinestraSistemi *ApriSistemi();
    // Menu "Storico": the correction dialog, modal, gone when closed.
    FinestraCorreggi *ApriCorreggi();

    // A new draw saved into a history of this many draws or more is written
    // by a worker thread, with a progress window that can call it off.
    static constexpr qsizetype SogliaAggiornaDifferito = 100000; // draws
    // For tests: another threshold, and a step that the worker runs just
    // before the new file takes the old one's place.
    void ImpostaAggiornaDifferito(qsizetype soglia, std::function<void()> primaDelCommit = {});
    bool AggiornaInCorso() const;

    // The windows of "Importa storico…" beyond its boxes; without a call the
    // real ones are used.
    void ImpostaPassiImporta(PassiImporta *passi) { m_passiImporta = passi; }

    // Runs one handler inside the window's one error handler: an escaped
    // error is shown in a box, and what the handler changed stays changed.
    void Esegui(const std::function<void()> &gestore);

private:
    void CreaControlli();
    void CreaScheda1();
    void CreaScheda2();
    void CreaScheda3();
    void CreaScheda4();
    void CreaScheda5();
    void CreaScheda6();
    void CollegaGestori();
    void EscPremuto();
    void ListBoxClick(TListBox *lista);
    // A counting report into its list, with its figures kept for the export.
    void MostraReport(int lista, Statistiche::ValoriReport valori);
    const TEstrazioni &Estrazioni() const;
    void StoricoCambiato();
    void BigliettiCambiati(qsizetype invariate);
    void MostraLog(std::shared_ptr<const LogCaricamento> log);
    void CreaMenu();
    void AccodaLog(const QString &testo);
    void SostituisciLog(RigheCondivise righe);
    void AvviaAggiorna(const QString &riga);
    void AggiornaConcluso(const std::optional<QString> &messaggio, std::exception_ptr errore);
    void FermaAggiorna();
    void MostraSalvataggio(const QString &messaggio);
    void AggiornaSchedaAI();
    // The desktop's keyring, read once, when the AI tab or its settings are
    // first shown: nothing asks the keyring for the key before it is needed.
    void LeggiChiaveAI();
    Portachiavi *PortachiaviAI();

    // The state and controls that the program's design names keep those names
    // (Estrazioni, FEstrazioneCount, EstrazioniList, Button1, ...); members of
    // our own carry m_ so the two never collide.
    std::unique_ptr<Dialoghi> m_dialoghiPropri;
    Dialoghi *m_dialoghi = nullptr;
    std::unique_ptr<PassiImporta> m_passiImportaPropri;
    PassiImporta *m_passiImporta = nullptr;
    // Read once at start-up, like the seed: a session works with one set of
    // settings, and no press waits on reading the file again.
    Impostazioni m_impostazioni;

    // The AI question's client and where its key comes from.
    ClienteChat *m_clienteChat = nullptr;
    Portachiavi *m_portachiavi = nullptr;
    ChiaveAI m_chiaveAI = ChiaveDalleImpostazioni(m_impostazioni);
    QPointer<DialogoServizioAI> m_servizioAI;

    // State owned by the window; the history is the owner's.
    GestoreStorico *m_storico = nullptr;
    GestoreBiglietti *m_biglietti = nullptr;
    qint32 FEstrazioneCount = 0;
    bool m_storicoVuotoDetto = false; // start-up only
    std::array<FinestraAnalisi *, 7> m_finestreAnalisi{};
    FinestraVerificaBiglietti *m_verificaBiglietti = nullptr;
    FinestraVerificaStrategie *m_verificaStrategie = nullptr;
    FinestraSistemi *m_sistemi = nullptr;
    // The progress of the new draw's save on the owner's worker, while it runs.
    QProgressDialog *m_progressoAggiorna = nullptr;
    qsizetype m_sogliaAggiorna = SogliaAggiornaDifferito;
    // What "Esporta…" writes for report lists 1..7: their figures, made into
    // a table only when asked (the averages may be a million lines).
    std::array<std::function<Tabella()>, 8> m_tabelleListe{};

    // Controls
    QWidget *Panel1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr;
    QWidget *TabSheet6 = nullptr;

    QTextEdit *RichEdit1 = nullptr;
    QLabel *Image1 = nullptr;

    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *btnGenera = nullptr;
    TListBox *lstEstrazioni = nullptr;
    TListBox *lstNumeri = nullptr;
    QLineEdit *E[6] = {};

    GrigliaStorico *SGEstrazioni = nullptr;
    ModelloStorico *m_modelloStorico = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button11 = nullptr;
    QPushButton *ButtonSimula = nullptr;
    TListBox *ListBox[9] = {}; // ListBox1 .. ListBox8 at their own number
    QLabel *LabelInfo = nullptr;
    QLineEdit *EditNumeroGiocate = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    MemoRighe *MemoLog = nullptr;

    QLabel *EdDat = nullptr;
    QLineEdit *EditData = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *EditNumero[12] = {}; // Edit3 .. Edit11 at their own number
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *ButtonAggiorna = nullptr;

    QLabel *Label7 = nullptr;
    QPlainTextEdit *MemoRisposta = nullptr;
    QLineEdit *EditInput = nullptr;
    QPushButton *ButtonInvia = nullptr;
    QPushButton *ButtonAnnulla = nullptr;
    QLabel *LabelServizio = nullptr;

    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *MemoIrrazionale = nullptr;
    QPushButton *BtnIrr = nullptr;
    QPushButton *Button12 = nullptr;
    QChartView *Chart1 = nullptr;
};
