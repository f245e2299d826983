/*
 * Active and Inactive switch the scene object and the status together, because the pool finds a
 * free instance by status alone.
 */
#include "fx/PoolObject.h"

void PoolObject::Active() {
    Owner().SetActive(true);
    status_ = PoolObjectStatus::Active;
}

void PoolObject::Inactive() {
    Owner().SetActive(false);
    status_ = PoolObjectStatus::Inactive;
}

void PoolObject::Setup() {
    gameObj_ = &Owner();
    transf_ = &GetTransform();
    status_ = PoolObjectStatus::Active;
}
