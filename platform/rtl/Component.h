// TComponent: the owner tree every window, data module and control lives in.
//
// A component created with an owner is owned by it: the owner frees what it
// owns when it is freed, the last created first. A component freed before its
// owner takes itself out of the owner's list, so nothing is freed twice. Every
// other pointer to a component is non-owning.
//
//   auto* form = new TForm(&app);    // app frees form
//   delete form;                     // also fine: form leaves app's list
#pragma once

#include <string>
#include <vector>

namespace rtl {

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const { return owner_; }
    long Tag() const { return tag_; }
    void SetTag(long tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
    // Owned component with that name (no case), or nullptr.
    TComponent* FindComponent(const std::string& name) const;
    // Frees every owned component now, the last created first.
    void DestroyComponents();

    // Moves this component to another owner (nullptr: no owner).
    void SetOwner(TComponent* owner);

    // Called on an owner when one of its components is about to be freed.
    virtual void Notification(TComponent* component, bool removing) { (void)component; (void)removing; }

    // True while the destructor chain runs (handlers must not touch the component).
    bool Destroying() const { return destroying_; }

protected:
    // Derived destructors call this first so handlers see the state early.
    void BeginDestroy() { destroying_ = true; }

private:
    void Insert(TComponent* child);
    void Remove(TComponent* child);

    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    long tag_ = 0;
    bool destroying_ = false;
};

}  // namespace rtl
