#pragma once
// The observable side of an observer arrangement: observers registered under a key text, a changed
// flag, notification with optional data. Its own operations do nothing (no observer is kept, the
// flag is never set); a class that takes part overrides them.
#include "DKLIB_VAL7/iObserver.h"
#include "vb/Collection.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace DKLIB_VAL7 {

class iObservable : public vb::Object {
public:
    virtual void addObserver(iObserver& p_obs, const QString& p_strClave)
    {
        (void)p_obs;
        (void)p_strClave;
    }
    virtual void deleteObserver(iObserver& p_obj, const QString& p_strClave)
    {
        (void)p_obj;
        (void)p_strClave;
    }
    virtual void deleteObservers() {}
    virtual int16_t countObserver() { return 0; }
    virtual void setChanged() {}
    virtual void clearChanged() {}
    virtual bool hasChanged() { return false; }
    virtual void notifyObservers(QVariant* p_varDatos = nullptr) { (void)p_varDatos; }
};

} // namespace DKLIB_VAL7
