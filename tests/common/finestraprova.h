// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/principale/listbox.h"
#include "app/principale/memorighe.h"
#include "app/principale/principale.h"
#include "app/strumenti/finestrastrumento.h"
#include "common/cartellatemporanea.h"
#include "common/dialoghifinti.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The window started in a working folder of its own, its boxes recorded.
// Avvia and Mostra report failure, so wrap them in QVERIFY.
struct FinestraProva
{
    // Starts the window on the history given; none leaves the folder without one.
    [[nodiscard]] bool Avvia(const QByteArray &storico = {})
    {
        if (!cartella.attiva())
            return false;
        if (!storico.isNull() && !cartella.scrivi(QStringLiteral("DatiGransorte.csv"), storico))
            return false;
        finestra.reset();
        finestra = std::make_unique<T_PRINCIPALE>(&finti);
        finestra->ImpostaPassiImporta(&finti);
        return true;
    }

    // A missing control is a broken test, not a failed check.
    template<class T>
    T *Controllo(const QString &nome) const
    {
        auto *controllo = finestra->findChild<T *>(nome);
        if (!controllo)
            qFatal("controllo %s mancante", qPrintable(nome));
        return controllo;
    }
    QPushButton *Pulsante(const QString &nome) const { return Controllo<QPushButton>(nome); }
    TListBox *Lista(const QString &nome) const { return Controllo<TListBox>(nome); }
    QStringList Righe(const QString &nomeLista) const { return Lista(nomeLista)->Righe(); }
    QPlainTextEdit *Memo(const QString &nome) const { return Controllo<QPlainTextEdit>(nome); }
    MemoRighe *Log() const { return Controllo<MemoRighe>(QStringLiteral("MemoLog")); }
    QLineEdit *Edit(const QString &nome) const { return Controllo<QLineEdit>(nome); }
    void Premi(const QString &pulsante) const { Pulsante(pulsante)->click(); }

    // The window beyond the tabs that the menu's action opens; none when it
    // opened none.
    FinestraStrumento *ApriDalMenu(const QString &azione) const
    {
        const QList<FinestraStrumento *> prima = finestra->findChildren<FinestraStrumento *>();
        Controllo<QAction>(azione)->trigger();
        for (FinestraStrumento *f : finestra->findChildren<FinestraStrumento *>())
            if (!prima.contains(f))
                return f;
        return nullptr;
    }

    // The window on screen and active, on the tab that holds the control.
    [[nodiscard]] bool Mostra(const QWidget *controllo)
    {
        auto *schede = Controllo<QTabWidget>(QStringLiteral("PageControl1"));
        for (const QWidget *w = controllo; w; w = w->parentWidget())
            if (schede->indexOf(const_cast<QWidget *>(w)) != -1)
                schede->setCurrentWidget(const_cast<QWidget *>(w));
        finestra->show();
        finestra->activateWindow();
        return QTest::qWaitForWindowActive(finestra.get());
    }

    CartellaDiLavoro cartella;
    DialoghiFinti finti;
    std::unique_ptr<T_PRINCIPALE> finestra;
};

// The window reads the user's settings file: each window test program runs
// with an empty configuration folder of its own, set before the application
// starts, so no test reads or writes the developer's settings. Nor the
// developer's keyring: the session bus points at nothing, so no keyring
// answers (and none is started on the way).
inline const QTemporaryDir &ConfigurazioneProva()
{
    static const QTemporaryDir configurazione;
    return configurazione;
}

inline void IsolaImpostazioni()
{
    if (!ConfigurazioneProva().isValid())
        qFatal("cartella di configurazione temporanea non creata");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigurazioneProva().path()));
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(ConfigurazioneProva().filePath(QStringLiteral("nessun-bus"))));
}

#define GRANSORTE_TEST_FINESTRA(Classe) QTEST_MAIN_WRAPPER(Classe, IsolaImpostazioni(); QTEST_MAIN_SETUP())
