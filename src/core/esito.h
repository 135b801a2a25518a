// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>

// What logic that can fail on outside input (a file, a text, a choice)
// returns: the result, or the Italian sentence that says why there is none.
// `return Fallimento{...}` gives the failure, `return valore` the result.
struct Fallimento
{
    QString messaggio;
};

template<class T>
class Esito
{
public:
    Esito(T valore) : m_valore(std::move(valore)) {}
    Esito(Fallimento fallimento) : m_errore(std::move(fallimento.messaggio)) {}

    bool Riuscito() const { return m_valore.has_value(); }
    explicit operator bool() const { return Riuscito(); }

    // Only on success.
    const T &Valore() const & { return *m_valore; }
    T &Valore() & { return *m_valore; }
    T &&Valore() && { return std::move(*m_valore); }
    const T &operator*() const & { return *m_valore; }
    const T *operator->() const { return &*m_valore; }

    // Empty on success.
    const QString &Messaggio() const { return m_errore; }

private:
    std::optional<T> m_valore;
    QString m_errore;
};

// For logic that has nothing to give back but can fail: `return {}` on
// success, `return Fallimento{...}` otherwise.
template<>
class Esito<void>
{
public:
    Esito() = default;
    Esito(Fallimento fallimento) : m_riuscito(false), m_errore(std::move(fallimento.messaggio)) {}

    bool Riuscito() const { return m_riuscito; }
    explicit operator bool() const { return Riuscito(); }
    // Empty on success.
    const QString &Messaggio() const { return m_errore; }

private:
    bool m_riuscito = true;
    QString m_errore;
};
