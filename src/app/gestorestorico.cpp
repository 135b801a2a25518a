// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gestorestorico.h"

#include "core/righe.h"
#include "history/caricacsv.h"
#include "history/logcaricamento.h"
#include "history/nuovaestrazione.h"

#include <QDate>
#include <QThread>

GestoreStorico::GestoreStorico(QObject *genitore)
    : QObject(genitore), m_righe(std::make_unique<TListaRighe>())
{
}

GestoreStorico::~GestoreStorico()
{
    FermaAggiunta();
}

void GestoreStorico::Notifica()
{
    emit StoricoCambiato();
}

GestoreStorico::Log GestoreStorico::VuotoLog()
{
    return std::make_shared<const LogCaricamento>();
}

void GestoreStorico::Carica(const QString &percorso)
{
    m_percorso = percorso;
    m_estrazioni.clear();
    auto log = std::make_shared<LogCaricamento>();
    m_log = log;
    m_tabelle = {};
    // Whatever happens while reading, the listeners show what was loaded.
    struct Avvisa
    {
        GestoreStorico *s;
        ~Avvisa() { s->Notifica(); }
    } avvisa{this};
    CaricaStorico(m_percorso, m_estrazioni, *log, QDate::currentDate().year());
    // A bad number in the history must not stop start-up: the simulator
    // reports it when run.
    m_tabelle = CalcolaTabelle(m_estrazioni, FuoriIntervallo::Ignora);
}

void GestoreStorico::Imposta(TEstrazioni estrazioni, Log log)
{
    m_estrazioni = std::move(estrazioni);
    m_log = log ? std::move(log) : VuotoLog();
    m_tabelle = CalcolaTabelle(m_estrazioni, FuoriIntervallo::Ignora);
    Notifica();
}

FileStorico GestoreStorico::File() const
{
    FileStorico file(m_percorso);
    file.ImpostaPrimaDelCommit(m_primaDelCommit);
    return file;
}

QString GestoreStorico::AggiungiEstrazione(const QString &riga)
{
    return *AggiungiEstrazioneAnnullabile(*m_righe, File(), riga);
}

namespace {

// What the worker hands back.
struct EsitoAggiunta
{
    TListaRighe lista;
    std::optional<QString> messaggio; // nothing when called off
    std::exception_ptr errore;
};

} // namespace

void GestoreStorico::AvviaAggiunta(const QString &riga)
{
    if (m_lavoro)
        return;
    // The list goes with the worker, which then frees the old lines itself.
    auto esito = std::make_shared<EsitoAggiunta>();
    esito->lista = std::move(*m_righe);
    m_annullato = std::make_shared<std::atomic_bool>(false);
    FileStorico file = File();
    file.ImpostaAnnullato([annullato = m_annullato] { return annullato->load(); });
    m_lavoro = QThread::create([esito, file = std::move(file), riga] {
        try {
            esito->messaggio = AggiungiEstrazioneAnnullabile(esito->lista, file, riga);
        } catch (...) {
            esito->errore = std::current_exception();
        }
    });
    m_lavoro->setParent(this);
    connect(m_lavoro, &QThread::finished, this, [this, esito] {
        // Stopped by FermaAggiunta: dealt with already.
        if (!m_lavoro)
            return;
        m_lavoro->wait();
        m_lavoro->deleteLater();
        m_lavoro = nullptr;
        // A file that could not be read left the list as it was.
        *m_righe = std::move(esito->lista);
        emit Aggiunta(esito->messaggio, esito->errore);
    });
    m_lavoro->start();
}

void GestoreStorico::AnnullaAggiunta()
{
    if (m_annullato)
        *m_annullato = true;
}

void GestoreStorico::FermaAggiunta()
{
    if (!m_lavoro)
        return;
    AnnullaAggiunta();
    m_lavoro->wait();
    delete m_lavoro;
    m_lavoro = nullptr;
}
