/*
 * Deactivates objects that leave the window around the view, and draws random numbers for them.
 */
#include "world/enemy.h"

#include "world/object_kinds.h"

namespace keld {

void Enemy::leave_check() {
    if (in_leave_window(context->view_x, context->view_y)) return;
    active = false;
    if (kind >= kind::kFirstTransient) kind = kind::kGone;
}

int Enemy::random() { return next_random(*context->random_index); }

} // namespace keld
