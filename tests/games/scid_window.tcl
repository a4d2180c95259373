# Run inside Scid (its options file sources it once the main window is up): opens Scid's
# engine window on ENGINE, sets the window's "lines" box to 3 as a user would, starts the
# analysis of the board and waits until the window shows three lines of the same depth, each
# with its own first move. Then saves a screenshot of the screen and writes the verdict.
#
# Reads TAVRIK_ENGINE, TAVRIK_RESULT (the verdict file) and TAVRIK_SHOT (the PNG) from the
# environment; exits Scid with 0 when the window showed the lines.

proc verdict {status text} {
    set f [open $::env(TAVRIK_RESULT) w]
    puts $f $text
    close $f
    exit $status
}

# Runs the event loop until the condition holds; the verdict FAIL after ms milliseconds.
proc wait_for {condition ms what} {
    set until [expr {[clock milliseconds] + $ms}]
    while {![uplevel 1 [list expr $condition]]} {
        if {[clock milliseconds] > $until} {
            verdict 1 "FAIL Scid window: no $what within [expr {$ms / 1000}] s"
        }
        after 50 [list set ::tick 1]
        vwait ::tick
    }
}

# The lines the engine window shows: {depth first-move text} each.
proc shown_lines {w} {
    set lines {}
    set n [lindex [split [$w index end] .] 0]
    for {set i 1} {$i < $n} {incr i} {
        set text [$w get $i.0 $i.end]
        if {$text eq ""} continue
        lassign [split $text \t] depth score moves
        lappend lines [list [lindex [split $depth /] 0] [lindex $moves 0] $text]
    }
    return $lines
}

# Whether the window shows n lines of one depth (6 or more), each with its own first move.
proc lines_shown {w n} {
    set lines [shown_lines $w]
    if {[llength $lines] != $n} { return 0 }
    set depths [lsort -unique [lmap l $lines {lindex $l 0}]]
    set firsts [lsort -unique [lmap l $lines {lindex $l 1}]]
    return [expr {[llength $depths] == 1 && [lindex $depths 0] >= 6 && [llength $firsts] == $n}]
}

# The lines box, set and confirmed as its arrows do; then the engine has the option.
proc set_lines {id n} {
    set w .engineWin$id
    set index [lsearch -index 0 [lindex [set ::enginewin::engConfig_$id] 8] MultiPV]
    $w.btn.multipv set $n
    uplevel #0 [$w.btn.multipv cget -command]
    wait_for {[lindex [set ::enginewin::engConfig_$id] 8 $index 1] == $n} 30000 "MultiPV $n from the lines box"
}

proc drive {} {
    catch { destroy .tipsWin }
    set config [::enginecfg::add [list Tavrik $::env(TAVRIK_ENGINE) {} {} {} 0 {} 1 {}]]
    set id [::enginewin::Open "" [lindex $config 0]]
    set w .engineWin$id
    # The options come with the engine's uciok; the lines box is then bound to MultiPV.
    wait_for {[lsearch -index 0 [lindex [set ::enginewin::engConfig_$id] 8] MultiPV] >= 0 &&
              [$w.btn.multipv cget -command] ne ""} 60000 "MultiPV among the engine's options"
    set_lines $id 3
    ::enginewin::start $id
    set text $w.display.pv.lines
    for {set try 0} {$try < 10} {incr try} {
        wait_for {[lines_shown $text 3]} 90000 "three lines of one depth with distinct first moves"
        set seen [shown_lines $text]
        update idletasks
        exec xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > $::env(TAVRIK_SHOT)
        # The screenshot shows what was checked only if nothing changed meanwhile.
        if {[shown_lines $text] eq $seen} break
    }
    # Fewer lines while the analysis runs: Scid restarts it with the new option.
    set_lines $id 2
    wait_for {[lines_shown $text 2]} 90000 "two lines after the lines box went down to 2 during the analysis"
    ::enginewin::stop $id
    verdict 0 "ok   Scid window: MultiPV 3 set in the lines box, three lines shown, then two:\n[join [lmap l $seen {lindex $l 2}] \n]"
}

if {[catch drive message]} {
    verdict 1 "FAIL Scid window: $message"
}
