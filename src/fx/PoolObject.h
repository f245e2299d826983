// Base of every pooled object: a pool hands it out with Active() and its user gives it back
// with Inactive(). GameObj and Transf are set by Setup, which the pool runs on a new instance.
#pragma once
#include "fx/PoolObjectStatus.h"
#include "platform/core/Behaviour.h"

class PoolObject : public platform::Behaviour {
public:
    platform::SceneObject* GameObj() const { return gameObj_; }
    platform::Transform* Transf() const { return transf_; }
    PoolObjectStatus Status() const { return status_; }
    void SetStatus(PoolObjectStatus status) { status_ = status; }

    virtual void Active();
    virtual void Inactive();
    virtual void Setup();

private:
    platform::SceneObject* gameObj_ = nullptr;
    platform::Transform* transf_ = nullptr;
    PoolObjectStatus status_ = PoolObjectStatus::Active;
};
