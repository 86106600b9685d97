"""The level list: one entry a level, in play order. See levelgen.py.

Units are world units; the floor's top is y = 0; the hero runs 5 a second and jumps about
3.2 high (8 across at a run); strengthened, 10 a second and 10 high."""


def zone(L, name, x0, x1, y0=0.0, y1=3.0, component="SisyphusZone", obj_id=None, active=True):
    obj = {"name": name, "position": [(x0 + x1) / 2, (y0 + y1) / 2],
           "components": [{"type": "BoxCollider2D", "size": [x1 - x0, y1 - y0], "isTrigger": True},
                          {"type": component}]}
    if obj_id:
        obj["id"] = obj_id
    if not active:
        obj["active"] = False
    return L.raw(obj)


def sisyphus(L, start, end):
    """The walk-back feat: reach the end zone, go back into the start zone, then win."""
    zone(L, "Sisyphus Start", *start, obj_id="sisyphusStart")
    zone(L, "Sisyphus End", *end, obj_id="sisyphusEnd")
    L.watcher("SisyphusAchievementChecker", startZone="sisyphusStart", endZone="sisyphusEnd")


def platform(L, x, y, path, speed=2.0, wait=1.0, moving=True, obj_id=None, cyclic=False):
    return L.prefab("Platform", x, y, obj_id=obj_id, fields={"PlatformController": {
        "localWaypoints": path, "speed": speed, "waitTime": wait, "movingAtStart": moving, "cyclic": cyclic}})


def lift(L, x, y, rise, speed=1.5, wait=1.5, moving=True, obj_id=None):
    return L.prefab("Lift", x, y, obj_id=obj_id, fields={"Cabin/PlatformController": {
        "localWaypoints": [[0, 0], [0, rise]], "speed": speed, "waitTime": wait, "movingAtStart": moving}})


def room(L, hero=1.0):
    """Floor from wall to wall, the hero at `hero`."""
    L.floor(L.left, L.right)
    L.wall(L.left + 0.5, 0, L.top)
    L.wall(L.right - 0.5, 0, L.top)
    L.hero(hero)


def first_steps(L):
    room(L)
    L.win(13)
    L.watcher("DontJumpAchievementChecker")


def hop(L):
    room(L)
    L.block(6, 0, 9, 1.2)
    L.win(14)
    L.watcher("DontPressButtonsAchievementChecker")


def over_the_fork(L):
    room(L)
    L.fork(7, -1.0)
    L.win(14)
    sisyphus(L, start=(-1, 2.5), end=(11, 12.5))


def pit(L, x0, x1, depth=2.0, forks=True):
    """A gap in the floor from x0 to x1 with forks standing in it."""
    L.box("Pit Floor", x0, L.bottom - 1, x1, -depth, L.art("floor"))
    if forks:
        n = max(1, int((x1 - x0) / 0.75))
        for i in range(n):
            L.fork(x0 + (i + 0.5) * (x1 - x0) / n, -depth)


def floors(L, *runs):
    for x0, x1 in runs:
        L.floor(x0, x1)


def fork_pit(L):
    floors(L, (L.left, 6), (9, L.right))
    pit(L, 6, 9)
    L.wall(L.left + 0.5, 0, L.top)
    L.wall(L.right - 0.5, 0, L.top)
    L.hero(1)
    L.win(14)


def strong_legs(L):
    room(L)
    # The counter is out of a plain jump's reach (3.2) but low enough that the goal shows
    # below the timer from the start.
    L.block(8, 0, L.right, 3.8)
    L.block(L.left, 6.4, L.right, L.top)  # a ceiling: a strong jump lands on the counter, not beyond
    L.win(13, 3.8)


def duck_under(L):
    room(L)
    L.duck_shelf(6, 10)
    L.win(14)


def lintel(L, x):
    """Over a door where the hero cannot jump: a header, not a wall up into the HUD strip."""
    L.block(x - 0.3, 3, x + 0.3, 3.7)


def the_lever(L):
    room(L)
    door = L.door(9, 0, 3, "door")
    lintel(L, 9)
    lever = L.lever(5, 0, [door])
    L.win(14)
    L.watcher("SwitcherAchievementChecker", label="Lever Watch", switcher=lever)


def single_file(L):
    room(L)
    L.watcher("SoloAchievementChecker")
    door = L.door(9, 0, 3, "door")
    lintel(L, 9)
    L.lever(5, 0, [door])
    L.win(14)


def mirror(L):
    room(L, hero=14)
    L.fork(8.6, -1.0)  # clear of the second crew member's place
    L.win(1)


def counter_top(L):
    # Shelf, fork, step: the fork stands clear of the crew's places on the floor strip.
    room(L)
    L.duck_shelf(4, 8, top=3.7)  # under the tutorial banner; a strong jump may go over it
    L.fork(11.5, -1.0)
    L.block(16.5, 0, 18.5, 1.2)
    L.win(21.5)


def walls(L):
    L.wall(L.left + 0.5, 0, L.top)
    L.wall(L.right - 0.5, 0, L.top)


def moving_shelf(L):
    floors(L, (L.left, 6), (14, L.right))
    pit(L, 6, 14, depth=2.0)
    walls(L)
    platform(L, 13, -0.15, [[0, 0], [-6, 0]], wait=2.0)
    L.hero(1)
    L.win(17)


def going_up(L):
    floors(L, (L.left, 6), (8, L.right))
    pit(L, 6, 8, depth=2.0)
    L.block(8, 0, L.right, 3.8)  # the goal shows below the timer from the start
    walls(L)
    lift(L, 7, -0.09 + 3.9, -3.9)
    L.hero(1)
    L.win(13, 3.8)
    L.prefab("AdvertObject", -2.5, 0)


def syrup(L):
    room(L)
    L.slow(3, 11)
    L.fork(8, -1.0)
    L.win(13.5)  # inside the first screen


def lever_lift(L):
    floors(L, (L.left, 6), (8, L.right))
    pit(L, 6, 8, depth=2.0)
    L.block(8, 0, L.right, 3.8)  # the goal shows below the timer from the start
    walls(L)
    lift(L, 7, -0.09, 4.6, moving=False, obj_id="lift")  # rises past the counter: step down onto it
    L.lever(3.5, 0, ["lift"])
    L.hero(1)
    L.win(13, 3.8)


def shuttle_run(L):
    floors(L, (L.left, 5), (19, L.right))
    pit(L, 5, 19, depth=2.0)
    walls(L)
    platform(L, 11, -0.15, [[0, 0], [-5, 0]], wait=1.5)
    platform(L, 13, -0.15, [[0, 0], [5, 0]], wait=1.5)
    L.hero(1)
    L.win(22)


def two_levers(L):
    # A lever flips once for each press of Activate, so a member left on the pad pulls only
    # the first. Between the levers a fork calls that member away to Jump: it comes back to
    # Activate for the second lever, and the level is about putting it there again.
    room(L)
    a = L.door(8, 0, 3, "doorA")
    L.block(7.7, 3, 8.3, L.top)  # full columns: the hero can jump here
    b = L.door(17, 0, 3, "doorB")
    L.block(16.7, 3, 17.3, L.top)
    L.lever(5, 0, [a])
    L.fork(11.5, -1.0)
    L.lever(14.5, 0, [b])
    L.win(19.5)


def long_leap(L):
    floors(L, (L.left, 6), (16, L.right))
    pit(L, 6, 16, depth=2.0)
    L.block(L.left, 4.2, L.right, L.top)
    walls(L)
    L.hero(1)
    L.win(20)


def up_and_over(L):
    floors(L, (L.left, 6), (8, L.right))
    pit(L, 6, 8, depth=2.0)
    L.block(8, 0, L.right, 4.5)
    walls(L)
    lift(L, 7, -0.09 + 4.6, -4.6)
    L.fork(15, 3.5)  # off the first screen: on the counter any fork reaches up into the HUD
    L.hero(1)
    L.win(17.5, 4.5)


def old_mans_walk(L):
    room(L)
    L.duck_shelf(5, 12)
    L.slow(7, 11)
    zone(L, "Stoop Zone", 2, 4, 0, 1.2, component="OldmanAchievementChecker")
    L.win(14.2)  # in the first screen


def pantry_run(L):
    floors(L, (L.left, 6), (12, 16), (20, L.right))
    pit(L, 6, 12, depth=2.0)
    pit(L, 16, 20, depth=2.0)
    walls(L)
    platform(L, 11, -0.15, [[0, 0], [-4, 0]], wait=1.0, moving=False, obj_id="shuttle")
    L.lever(3.5, 0, ["shuttle"])
    L.slow(12, 16)
    L.hero(1)
    L.win(23)


def oven(L, x, y=0.0, on=3.0, off=3.0, start="Off", weapon_id=4):
    return L.prefab("Oven", x, y, fields={"DamageWithPauses": {
        "durationOn": on, "durationOff": off, "startState": start, "weaponId": weapon_id}})


def knives(L, x, y, every=2.0, first=0.5, speed=5.0, life=3.0, direction=(-1, 0), weapon_id=3):
    return L.prefab("KnifeThrower", x, y, fields={"KnifeController": {
        "spawnTime": every, "firstKnifeDelay": first, "speed": speed, "lifetime": life,
        "direction": list(direction)}})


def warm_oven(L):
    room(L)
    oven(L, 8)
    L.win(14)


def hot_and_cold(L):
    room(L)
    oven(L, 8, on=2.5, off=2.5, start="On")
    L.win(14)


def high_knives(L):
    room(L)
    L.fork(5.5, -1.0)  # clear of the second crew member's place
    knives(L, 17.5, 1.25, every=1.0, first=0.2, speed=6, life=3.2)
    L.win(14.2)


def flying_knives(L):
    # The knives come at the hero's feet, so the block stands on the first screen and its
    # knives fall short of the start: a new player sees them before the first tap.
    room(L)
    knives(L, 13.6, 0.35, every=3.0, first=0.5, speed=5, life=2.0)
    L.win(11.8)


def oven_steps(L):
    room(L)
    oven(L, 7, on=2, off=4, start="Off")
    L.block(10, 0, 12, 1.7)
    oven(L, 15, on=2, off=4, start="Off")
    L.win(20)


def knife_lift(L):
    floors(L, (L.left, 6), (8, L.right))
    pit(L, 6, 8)
    L.block(8, 0, L.right, 4.5)
    walls(L)
    lift(L, 7, -0.09 + 4.6, -4.6)
    knives(L, 17.5, 4.85, every=2.5, first=1.0, speed=5, life=1.8)
    L.hero(1)
    L.win(13, 4.5)


def oven_door(L):
    room(L)
    oven(L, 6, on=2, off=3, start="Off")
    door = L.door(12, 0, 3, "door")
    L.block(11.7, 3, 12.3, L.top)
    L.lever(9.5, 0, [door])
    L.win(16)


def tv_dinner(L):
    room(L, hero=2)
    L.prefab("AdvertObject", -2.5, 0)
    oven(L, 9, on=2.5, off=2.5, start="Off")
    L.fork(13, -1.0)
    L.win(17)


def bakers_two(L):
    room(L)
    oven(L, 7, on=3, off=3, start="Off")
    knives(L, 18.2, 0.35, every=4.0, first=2.6, speed=5, life=3.0)
    L.win(14)


def bakery_finale(L):
    floors(L, (L.left, 10), (12, L.right))
    pit(L, 10, 12)
    L.block(12, 0, L.right, 4.5)
    walls(L)
    oven(L, 5, on=2, off=4, start="Off")
    lift(L, 11, -0.09 + 4.6, -4.6, wait=2.0)
    L.hero(1)
    L.win(17, 4.5)


def saw(L, x, y, speed=90.0, weapon_id=2):
    return L.prefab("Saw", x, y, fields={"Saw": {"speed": speed}})


def saw_door(L):
    room(L)
    door = L.door(12, 0, 3, "door")
    lintel(L, 12)
    L.lever(8.5, 0, [door])
    saw(L, 15, 2.2)
    L.win(19)


def saw_platform(L):
    floors(L, (L.left, 6), (14, L.right))
    pit(L, 6, 14)
    walls(L)
    platform(L, 13, -0.15, [[0, 0], [-6, 0]], wait=2.0)
    saw(L, 16, 2.2)
    L.hero(1)
    L.win(19)


def advert_sink(L):
    room(L, hero=2)
    L.prefab("AdvertObject", -2.5, 0)
    saw(L, 8, 2.2)
    L.fork(13, -1.0)
    L.win(18)


def saw_steps(L):
    room(L)
    L.block(7, 0, 9, 1.2)
    L.block(9, 0, 16, 2.4)
    saw(L, 13, 4.6)
    L.win(14.5, 2.4)


def scullery_finale(L):
    room(L)
    L.slow(3, 8)
    L.fork(7.9, -1.0)  # clear of the third crew member's place
    saw(L, 12, 2.2)
    knives(L, 21.2, 1.25, every=1.0, first=0.2, speed=6, life=2.5)
    L.win(18)


def night_walk(L):
    room(L)
    knives(L, 19.2, 1.25, every=1.2, first=0.2, speed=6, life=3.0)
    oven(L, 8, on=3, off=3, start="Off")
    L.win(14.2)


def night_lever(L):
    room(L)
    a = L.door(9, 0, 3, "doorA")
    L.block(8.7, 3, 9.3, L.top)
    lever = L.lever(5.5, 0, [a])
    L.fork(13, -1.0)
    L.win(18)


def moon_platform(L):
    # The pit starts past the third crew member's place on the floor strip.
    floors(L, (L.left, 7.2), (15.2, L.right))
    pit(L, 7.2, 15.2)
    walls(L)
    platform(L, 14.2, -0.15, [[0, 0], [-6, 0]], wait=2.0)
    L.fork(18.2, -1.0)
    L.hero(1)
    L.win(22.2)


def shadow_ovens(L):
    room(L)
    oven(L, 6, on=2, off=4, start="Off")
    oven(L, 13, on=2, off=4, start="Off")
    L.win(19)


def secret_lift(L):
    floors(L, (L.left, 6), (8, L.right))
    pit(L, 6, 8)
    L.block(8, 0, L.right, 6.0)
    walls(L)
    lift(L, 7, -0.09 + 6.1, -6.1)
    L.hero(1)
    L.win(13, 6.0)


def night_saws(L):
    room(L)
    saw(L, 8, 2.2, speed=90)
    saw(L, 14, 2.2, speed=90)
    L.win(20)


def midnight_syrup(L):
    room(L)
    L.slow(2, 16)
    oven(L, 9, on=4, off=6, start="Off")
    L.win(19)


def high_shelf(L):
    room(L)
    L.block(8, 0, L.right, 4.5)
    L.block(L.left, 6.4, L.right, L.top)
    L.fork(15, 3.5)
    L.win(20, 4.5)


def long_night(L):
    floors(L, (L.left, 8), (11, L.right))
    pit(L, 8, 11)
    walls(L)
    oven(L, 5, on=2, off=4, start="Off")
    door = L.door(18, 0, 3, "door")
    L.block(17.7, 3, 18.3, L.top)
    L.lever(15, 0, [door])
    L.hero(1)
    L.win(23)


def last_supper(L):
    """Every hazard of the kitchen at once: a death by each here earns the silver saw."""
    room(L)
    L.fork(5.5, -1.0)  # clear of the second crew member's place
    oven(L, 10, on=2, off=4, start="Off")
    saw(L, 16, 2.2, speed=90)
    knives(L, 27.2, 1.25, every=1.0, first=0.2, speed=6, life=2.0)
    L.win(24)


def jump_at(x, member=1, hold=0.4):
    return [{"until": f"x > {x}"}, {"send": [member, "Jump"]}, {"wait": hold}, {"send": [member, "home"]}]


LEVELS = [
    {"name": "First Steps", "template": "Level01", "theme": "counter", "crew": 1,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": first_steps,
     "plan": [{"send": [0, "Right"]}]},
    {"name": "A Step Up", "template": "Level02", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": hop,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4"}, {"send": [1, "Jump"]}, {"wait": 0.4}, {"send": [1, "home"]}]},
    {"name": "Mind the Fork", "template": "Level03", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": over_the_fork,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.5"}, {"send": [1, "Jump"]}, {"wait": 0.4}, {"send": [1, "home"]}]},
    {"name": "Fork Pit", "template": "Level04", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": fork_pit,
     "plan": [{"send": [0, "Right"]}] + jump_at(4.3)},
    {"name": "Strong Legs", "template": "Level05", "theme": "counter", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18, "top": 8},
     "build": strong_legs,
     "plan": [{"send": [2, "Strengthen"]}, {"send": [0, "Right"]}, {"until": "x > 5"}, {"send": [1, "Jump"]},
              {"wait": 0.3}, {"send": [1, "home"]}]},
    {"name": "Duck Under", "template": "Level06", "theme": "counter", "crew": 2,
     "disabled": ["Jump", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": duck_under,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 2.5"}, {"send": [1, "Crouch"]}, {"until": "x > 10.7"},
              {"send": [1, "home"]}]},
    {"name": "The Lever", "template": "Level07", "theme": "counter", "crew": 2,
     "disabled": ["Jump", "Crouch"], "bounds": {"left": -4, "right": 18},
     "build": the_lever,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.4"}, {"send": [0, "home"]}, {"send": [1, "Activate"]},
              {"wait": 1.2}, {"send": [1, "home"]}, {"send": [0, "Right"]}]},
    {"name": "Single File", "template": "Level08", "theme": "counter", "crew": 1,
     # No Left: on its way from Activate to Left the one member would cross Right and push
     # the hero back past the lever.
     "disabled": ["Left", "Jump", "Crouch"], "bounds": {"left": -4, "right": 18},
     "build": single_file,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.4"}, {"send": [0, "Activate"]}, {"wait": 1.2},
              {"send": [0, "Right"]}]},
    {"name": "Looking Back", "template": "Level09", "theme": "counter", "crew": 2,
     "disabled": ["Right", "Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": mirror,
     "plan": [{"send": [0, "Left"]}, {"until": "x < 11.2"}, {"send": [1, "Jump"]}, {"wait": 0.4},
              {"send": [1, "home"]}]},
    {"name": "Counter Top", "template": "Level10", "theme": "counter", "crew": 3,
     "disabled": ["Activate"], "bounds": {"left": -4, "right": 25},
     "build": counter_top,
     "plan": [{"send": [2, "Crouch"]}, {"send": [0, "Right"]}, {"until": "x > 8.7"}, {"send": [2, "home"]}]
     + jump_at(10.0)},
    {"name": "Moving Shelf", "template": "Level11", "theme": "pantry", "crew": 2,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 20},
     "build": moving_shelf,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 3.8"}, {"send": [0, "home"]}, {"wait": 2.0},
              {"send": [0, "Right"]}, {"until": "x > 7.2"}, {"send": [0, "home"]}, {"until": "x > 12.5"},
              {"send": [1, "Right"]}]},
    {"name": "Going Up", "template": "Level12", "theme": "pantry", "crew": 2,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 18, "top": 9},
     "build": going_up,
     "plan": [{"wait": 1.4}, {"send": [0, "Right"]}, {"until": "x > 6.3"}, {"send": [0, "home"]},
              {"until": "y > 3.8"}, {"send": [1, "Right"]}]},
    {"name": "Sticky Syrup", "template": "Level13", "theme": "pantry", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 17},
     "build": syrup,
     "plan": [{"send": [0, "Right"]}] + jump_at(6.6)},
    {"name": "Lever Lift", "template": "Level14", "theme": "pantry", "crew": 2,
     "disabled": ["Jump", "Crouch"], "bounds": {"left": -4, "right": 18, "top": 9},
     "build": lever_lift,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 3.0"}, {"send": [0, "home"]}, {"send": [1, "Activate"]},
              {"wait": 1.0}, {"send": [1, "home"]}, {"send": [0, "Right"]}, {"until": "x > 6.5"},
              {"send": [0, "home"]}, {"until": "y > 4.4"}, {"send": [0, "Right"]}]},
    {"name": "Shuttle Run", "template": "Level15", "theme": "pantry", "crew": 2,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 25},
     "build": shuttle_run,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 3.6"}, {"send": [0, "home"]}, {"wait": 1.9},
              {"send": [0, "Right"]}, {"until": "x > 6.3"}, {"send": [0, "home"]}, {"until": "x > 10.6"},
              {"wait": 0.4}, {"send": [0, "Right"]}, {"until": "x > 12.3"}, {"send": [0, "home"]}, {"until": "x > 17.6"},
              {"send": [1, "Right"]}]},
    {"name": "Two Levers", "template": "Level16", "theme": "pantry", "crew": 2,
     "disabled": ["Crouch"], "bounds": {"left": -4, "right": 24},
     "build": two_levers,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.4"}, {"send": [0, "home"]}, {"send": [1, "Activate"]},
              {"wait": 1.0}, {"send": [0, "Right"]}] + jump_at(7.0) + [{"until": "x > 13.9"},
              {"send": [0, "home"]}, {"send": [1, "Activate"]}, {"wait": 1.0}, {"send": [1, "home"]},
              {"send": [0, "Right"]}]},
    {"name": "Long Leap", "template": "Level17", "theme": "pantry", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -5, "right": 24},
     "build": long_leap,
     "plan": [{"send": [2, "Strengthen"]}, {"send": [0, "Right"]}] + jump_at(4.2)},
    {"name": "Up and Over", "template": "Level18", "theme": "pantry", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -5, "right": 20, "top": 9},
     "build": up_and_over,
     "plan": [{"wait": 1.4}, {"send": [0, "Right"]}, {"until": "x > 6.3"}, {"send": [0, "home"]},
              {"until": "y > 4.5"}, {"send": [0, "Right"]}] + jump_at(13.3)},
    {"name": "Old Man's Walk", "template": "Level19", "theme": "pantry", "crew": 2,
     "disabled": ["Jump", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": old_mans_walk,
     "plan": [{"send": [1, "Crouch"]}, {"send": [0, "Right"]}]},
    {"name": "Pantry Run", "template": "Level20", "theme": "pantry", "crew": 3,
     "disabled": ["Crouch"], "bounds": {"left": -5, "right": 26},
     "build": pantry_run,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 2.4"}, {"send": [0, "home"]}, {"send": [1, "Activate"]},
              {"wait": 1.0}, {"send": [1, "home"]}, {"wait": 1.0}, {"send": [0, "Right"]}, {"until": "x > 6.6"},
              {"send": [0, "home"]}, {"until": "x > 10.6"}, {"send": [0, "Right"]}] + jump_at(14.3, member=2)},
    {"name": "Warm Oven", "template": "Level21", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": warm_oven,
     "plan": [{"send": [0, "Right"]}] + jump_at(5.2)},
    {"name": "Hot and Cold", "template": "Level22", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": hot_and_cold,
     "plan": [{"wait": 1.3}, {"send": [0, "Right"]}] + jump_at(5.2)},
    {"name": "Keep Your Head Down", "template": "Level23", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 19},
     "build": high_knives,
     "plan": [{"send": [0, "Right"]}] + jump_at(2.2) + [{"send": [1, [2.5, -50.5]]}]},
    {"name": "Flying Knives", "template": "Level24", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 19},
     "build": flying_knives,
     "plan": [{"send": [0, "Right"]}] + jump_at(4.6)},
    {"name": "Oven Steps", "template": "Level25", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 24},
     "build": oven_steps,
     "plan": [{"send": [0, "Right"]}] + jump_at(4.2) + jump_at(12.2)},
    {"name": "Knives on the Shelf", "template": "Level26", "theme": "bakery", "crew": 2,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 19, "top": 9},
     "build": knife_lift,
     "plan": [{"wait": 1.4}, {"send": [0, "Right"]}, {"until": "x > 6.3"}, {"send": [0, "home"]},
              {"until": "y > 4.5"}, {"at": 8.0}, {"send": [1, "Right"]}]},
    {"name": "Oven Door", "template": "Level27", "theme": "bakery", "crew": 3,
     "disabled": ["Crouch"], "bounds": {"left": -4, "right": 20},
     "build": oven_door,
     "plan": [{"send": [0, "Right"]}] + jump_at(3.2) + [{"until": "x > 8.8"}, {"send": [0, "home"]},
              {"send": [2, "Activate"]}, {"wait": 1.0}, {"send": [2, "home"]}, {"send": [0, "Right"]}]},
    {"name": "TV Dinner", "template": "Level28", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 21},
     "build": tv_dinner,
     "plan": [{"send": [0, "Right"]}] + jump_at(6.2) + jump_at(10.6)},
    {"name": "Baker's Two", "template": "Level29", "theme": "bakery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 20},
     "build": bakers_two,
     "plan": [{"send": [0, "Right"]}] + jump_at(4.2)},
    {"name": "Bakery Finale", "template": "Level30", "theme": "bakery", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 25, "top": 10.5},
     "build": bakery_finale,
     "plan": [{"send": [0, "Right"]}] + jump_at(2.2) + [{"until": "x > 9.3"}, {"send": [0, "home"]},
              {"until": "y > 4.5"}, {"wait": 0.8}, {"send": [0, "Right"]}]},
    # Scullery: saws. Levels 31-35 are authored in Tiled (content/tiled/LevelNN.tmj).
    {"name": "Spinning Saw", "template": "Level31", "tiled": True, "crew": 2, "disabled": ["Crouch", "Activate"],
     "plan": [{"at": 0.3}, {"send": [0, "Right"]}]},
    {"name": "Saw Pair", "template": "Level32", "tiled": True, "crew": 2, "disabled": ["Crouch", "Activate"],
     "plan": [{"send": [0, "Right"]}]},
    {"name": "Over the Blade", "template": "Level33", "tiled": True, "crew": 2, "disabled": ["Crouch", "Activate"],
     "plan": [{"at": 1.0}, {"send": [0, "Right"]}]},
    {"name": "Slippery Sink", "template": "Level34", "tiled": True, "crew": 2, "disabled": ["Crouch", "Activate"],
     "plan": [{"send": [0, "Right"]}] + jump_at(9.4)},
    {"name": "Sink Steps", "template": "Level35", "tiled": True, "crew": 2, "disabled": ["Crouch", "Activate"],
     "plan": [{"send": [0, "Right"]}] + jump_at(7.6) + jump_at(11.8) + jump_at(18.6)},
    {"name": "Saw and Lever", "template": "Level36", "theme": "scullery", "crew": 2,
     "disabled": ["Jump", "Crouch"], "bounds": {"left": -4, "right": 23},
     "build": saw_door,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 7.9"}, {"send": [0, "home"]}, {"send": [1, "Activate"]},
              {"wait": 1.0}, {"send": [1, "home"]}, {"at": 3.6}, {"send": [0, "Right"]}]},
    {"name": "Saw over the Shelf", "template": "Level37", "theme": "scullery", "crew": 2,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 23},
     "build": saw_platform,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 3.8"}, {"send": [0, "home"]}, {"wait": 2.0},
              {"send": [0, "Right"]}, {"until": "x > 7.2"}, {"send": [0, "home"]}, {"until": "x > 12.5"},
              {"at": 9.0}, {"send": [1, "Right"]}]},
    {"name": "Sink Television", "template": "Level38", "theme": "scullery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 22},
     "build": advert_sink,
     "plan": [{"at": 0.6}, {"send": [0, "Right"]}] + jump_at(10.6)},
    {"name": "Saw Steps", "template": "Level39", "theme": "scullery", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 20},
     "build": saw_steps,
     "plan": [{"send": [0, "Right"]}] + jump_at(5.0) + jump_at(7.6)},
    {"name": "Scullery Finale", "template": "Level40", "theme": "scullery", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 23},
     "build": scullery_finale,
     "plan": [{"send": [0, "Right"]}] + jump_at(4.8)},
    {"name": "Night Walk", "template": "Level41", "theme": "midnight", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 21},
     "build": night_walk,
     "plan": [{"send": [0, "Right"]}] + jump_at(5.2)},
    {"name": "Night Lever", "template": "Level42", "theme": "midnight", "crew": 3,
     "disabled": ["Crouch"], "bounds": {"left": -4, "right": 22},
     "build": night_lever,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.9"}, {"send": [0, "home"]}, {"send": [2, "Activate"]},
              {"wait": 1.0}, {"send": [2, "home"]}, {"send": [0, "Right"]}] + jump_at(10.6)},
    {"name": "Moonlit Shelf", "template": "Level43", "theme": "midnight", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 26},
     "build": moon_platform,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 5.0"}, {"send": [0, "home"]}, {"wait": 2.0},
              {"send": [0, "Right"]}, {"until": "x > 8.0"}, {"send": [0, "home"]}, {"until": "x > 13.7"},
              {"send": [0, "Right"]}] + jump_at(16.0)},
    {"name": "Shadow Ovens", "template": "Level44", "theme": "midnight", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 23},
     "build": shadow_ovens,
     "plan": [{"send": [0, "Right"]}] + jump_at(3.2) + jump_at(10.2)},
    {"name": "The Secret Lift", "template": "Level45", "theme": "midnight", "crew": 2,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 18, "top": 11},
     "build": secret_lift,
     "plan": [{"wait": 2.6}, {"send": [0, "Right"]}, {"until": "x > 6.3"}, {"send": [0, "home"]},
              {"until": "y > 6.0"}, {"wait": 0.6}, {"send": [1, "Right"]}]},
    {"name": "Night Saws", "template": "Level46", "theme": "midnight", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 24},
     "build": night_saws,
     "plan": [{"at": 0.6}, {"send": [0, "Right"]}, {"until": "x > 10.3"}, {"send": [0, "home"]}, {"at": 5.4},
              {"send": [0, "Right"]}]},
    {"name": "Midnight Syrup", "template": "Level47", "theme": "midnight", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 23},
     "build": midnight_syrup,
     "plan": [{"send": [0, "Right"]}] + jump_at(7.0)},
    {"name": "High Shelf", "template": "Level48", "theme": "midnight", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 24},
     "build": high_shelf,
     "plan": [{"send": [2, "Strengthen"]}, {"send": [0, "Right"]}, {"until": "x > 5"}, {"send": [1, "Jump"]},
              {"wait": 0.3}, {"send": [1, "home"]}, {"until": "y > 4.5"}, {"send": [2, "home"]},
              {"until": "x > 12.6"}, {"send": [1, "Jump"]}, {"wait": 0.3}, {"send": [1, "home"]}]},
    {"name": "Long Night", "template": "Level49", "theme": "midnight", "crew": 3,
     "disabled": ["Crouch"], "bounds": {"left": -4, "right": 27},
     "build": long_night,
     "plan": [{"send": [0, "Right"]}] + jump_at(2.2) + jump_at(6.0) + [{"until": "x > 14.4"},
              {"send": [0, "home"]}, {"send": [2, "Activate"]}, {"wait": 1.0}, {"send": [2, "home"]},
              {"send": [0, "Right"]}]},
    {"name": "Last Supper", "template": "Level50", "theme": "midnight", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 28},
     "build": last_supper,
     "plan": [{"send": [0, "Right"]}] + jump_at(2.7) + jump_at(7.2) + [{"until": "x > 12"}, {"send": [0, "home"]},
              {"at": 5.4}, {"send": [0, "Right"]}]},
]
