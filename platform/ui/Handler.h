// Handler: an event handler that calls a member function of an object.
//
// The class library writes `B_Sair->OnClick = B_SairClick`; a window here
// writes `B_Sair->OnClick = ui::Handler(this, &TF_X::B_SairClick)`. The
// handler takes exactly the member's parameters, so it fits any event type
// of that shape (a notify, key, key-press, close or data-set event), and it
// calls through the member pointer, so a derived window's override runs.
// The object must outlive the handler; a window owns the controls whose
// events it handles, which is what makes that hold.
#pragma once

#include <concepts>
#include <utility>

namespace ui {

// The handler for `object`'s member `method`, which may be declared in a base
// of the object's class:
//   OnDestroy = ui::Handler(this, &TF_Grupo_Icms_Item::FormDestroy);
template <class Object, class Owner, class... Args>
    requires std::derived_from<Object, Owner>
auto Handler(Object* object, void (Owner::*method)(Args...)) {
    return [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
}

}  // namespace ui
