#pragma once
// The observer side of an observer arrangement. Its own operation does nothing; a class that takes
// part overrides it to receive the optional data its observable passes on.
#include "vb/Collection.h"

#include <QVariant>

namespace DKLIB_VAL7 {

class iObserver : public vb::Object {
public:
    virtual void obsUpdate(QVariant* p_varDatos = nullptr) { (void)p_varDatos; }
};

} // namespace DKLIB_VAL7
