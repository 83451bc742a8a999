// The numbered UI texts of both languages, as data.
#include "texts/ui_text_table.h"

namespace kestrando {

// The table source; its format is described in ui_text_table.h.
const std::string_view UiTextSource = R"TABLE(
# Numbered texts and named menus of Kestrando.

# Dialog captions and control texts
1 OK
2 Cancel
3 Insert and &run
4 &Insert
5 &Help
6 &Yes
7 &No
11 Short te&xt:
13 &Fixed phase
15 Save as type:
14 Turtle
16 New turtle
17 &Name:
18 &X:
19 &Y:
20 &Heading...
21 &Picture...
22 Pen &down
23 &Shown
24 &Told
25 Colour
27 Line style
28 Pen width
29 Fill pattern
30 Heading
31 Commands
32 Debug
33 Shape
34 &Folders...
35 Files:
36 Names:
37 Show &phases
38 Pen &down
39 Pen &up
40 &Graphics only
41 Sound
42 &Listen
44 Screen
45 &Defaults
46 Page
47 Text window
48 File name:
49 Folder:
50 Files of type:
53 &More >>
57 &Everything
58 Parts
59 Page &picture
60 P&rocedures
61 &Variables
62 Property &lists
63 &Turtles
64 Width:
65 Height:
66 &Centred
67 &Scroll bars
68 Rows:
69 Prompt:
70 Demonstrations
71 Open
72 Save as
73 Picture
75 Project folder
77 Open options
78 &Bury
79 &Merge
80 Run &startup
81 Save options
82 &Bury
83 &Coded
84 Run &startup
85 &Title:
86 Store as
87 &Text
88 &Picture
93 About Kestrando
95 This command is not available in this version.
96 Help topic %s
97 Help on %s
90 Stop
137 Text colours
138 Turtle font
139 Font:
140 Style:
141 Size:
142 Sample
144 Find
145 Find:
146 &Match case
147 Replace
148 Find:
149 Replace with:
150 Replace &all
151 &Ask each time
152 &Caption:
153 &Instruction:
154 &Text
155 &Picture
156 &Hidden
157 &Edit picture
158 &3-D faces
159 Turtle text
160 Projects (*.lgp)
161 Logo files (*.lgo)
162 All files (*.*)
163 Pictures (*.bmp)
164 Pre&view
165 T&olerant
166 &Options...
167 &Information...
177 &Opaque
178 On the &baseline
179 &Try as mouse cursor
180 Click here to stop trying
181 Procedure
182 Variable
183 List of properties
184 Step
185 Stepping &off
186 &Stop
187 &Choose phases
188 Rectangle
189 Point
197 Frame
198 &Delete
199 Typed lines

# Second names of options
190 maxbmpfarbbits
191 bmpkomprimieren
192 palettebehalten
193 speichern
194 ton
195 piepton
196 großklein

# Box keys in the second language
250 größe
251 von
252 titel
253 rahmen
254 ändern
255 hg
256 versatz
257 rand
258 art
259 igröße
260 maus

# Long names of the image commands in the second language
270 LINKEFARBE
271 RECHTEFARBE
272 RASTER
273 TRANSPARENTSETZEN
274 SCHRIFT
275 BREITE
276 KNOPFBREITE
277 DIAGONALFÜLLEN
278 ZERSTÖREN
279 NEU
280 ERSETZEN
281 VERKLEINERN
282 KIPPENOBENUNTEN
283 KIPPENLINKSRECHTS
284 KNOPFHOCH
285 KNOPFTIEF
286 LÖSCHEN
287 TEXT
288 SETZEN
289 VEREINIGEN
290 GRÖSSE
291 KOPIEREN
292 DREHEN
293 NEIGEN
294 HOTSPOT
295 FÜLLEN
296 HOLEN
297 RECHTECK
298 ELLIPSE
299 LINIE

# Month names, long and short
300 January
301 February
302 March
303 April
304 May
305 June
306 July
307 August
308 September
309 October
310 November
311 December
312 Jan
313 Feb
314 Mar
315 Apr
316 May
317 Jun
318 Jul
319 Aug
320 Sep
321 Oct
322 Nov
323 Dec

# Weekday names from Sunday, long and short
324 Sunday
325 Monday
326 Tuesday
327 Wednesday
328 Thursday
329 Friday
330 Saturday
331 Sun
332 Mon
333 Tue
334 Wed
335 Thu
336 Fri
337 Sat

# Message texts: message text n is UI text 400 + n
401 "array "
402 % defined
403 " is "
404 Kestrando
405 " = "
406 " (no value)"
407 New
408 The workspace has changed. Erase it anyway?
409 Hide &procedures\tF4
410 Show &procedures\tF4
411 Hide speed &bar
412 Show speed &bar
413 Save changes
414 The workspace has changed. Save it before closing?
415 This name has no value.
416 This name has no property list.
417 Erase
418 "Do you want to erase "
419 the selected item?
420 " selected items?"
421 " selected items? That is a lot of them."
422 "The procedure "
423 " has no text any more. Do you want to erase it?"
424 Name of the new procedure:
425 New procedure
426 Name of the new variable:
427 New variable
428 Name of the new property list:
429 New property list
431 Close editor
432 "Do you want to keep the changes to the procedure "
433 "Do you want to keep the changes to the variable "
434 "Do you want to keep the changes to the property list "
435 ?
439 The file exists
440 The file %s exists already. Replace it?
441 Add the picture to the file %s?
442 Cannot find "%s".
443 Find
444 Replace this occurrence?
445 Replace
450 Box editor
451 The text of the box cannot be put into the editor.
453 &Restore
454 &Move
455 &Size
456 Mi&nimize
457 Ma&ximize
458 &Close
459 S&witch to...
460 &Close
461 Kestrando cannot start: there is not enough memory.
462 Internal error %d. Kestrando has to stop.
463 Kestrando needs a newer version of the system.
464 Kestrando is already running.
465 Buttons
466 anfang
467 File:
468 Name:
478 Button
479 The button's caption, instruction and place:
480 Editor
481 Memory
482 Distance
483 &Choose
487 "Kestrando, version "
488 "A Logo environment for learning: "
489 "type instructions at the prompt, "
490 "define procedures "
491 "and watch the turtles draw. "
492 Press the pictures for more.
499 Procedure
500 Variable
501 Property list
502 fehler
503 sprache
504 auswahl
505 hilfe
506 hervorheben
507 einrücken
508 autopfad
509 übungenverbergen
510 kodiertspeichern
511 rechtsklicks
512 geheim
513 drucken
514 dezimal
515 speichere16
516 schrittweise
517 ftasten
519 Logo
522 Empty procedure
523 \demos
524 \images
525 \tasks
526 \projects
527 \sounds
528 \screens
530 CLIPBOARD
544 Kestrando
545 "The turtle: "
546 "fd and bk move it, "
547 "rt and lt turn it, "
548 "pu and pd lift and lower its pen, "
549 "cs clears the page. "
550 "Many turtles: "
551 "tell names the turtles that obey, "
552 "ask and each give one instruction to some. "
553 "Shapes, boxes and sliders "
554 show a turtle in other ways.
555 "Procedures: "
556 "to name :input begins one, "
557 "end closes it. "
558 "Variables: "
559 "make names a value, "
560 ":name gives it back. "
561 "Lists: "
562 "first, butfirst, fput and lput "
563 "take them apart and build them. "
564 Help (F1) tells more about each primitive.
565 Turtles
566 Procedures and lists

# Error entries: ErrorTextCount (the index of the last entry), then the
# template and detail of errors without a group, then one group for each
# error group from 1 up: a template, the details of variants 0, 1, 2, ...,
# and an entry beginning with "@" that closes the group.
600 167
601 #p reports error #N
602 This error has no message of its own.
# 1
603 You don't say what to do with #H
604 @
# 2
605 #p does not like #h as input
606 This word cannot stand for a value here.
607 A word is needed here.
608 An array can hold at most 250 elements.
609 The list is empty.
610 The word is empty.
611 The image has no phase of that number.
612 A list is needed here.
613 An array is needed here, or an array was given where a word is needed.
614 A word that is not an array is needed here.
615 The logarithm needs a number above 0.
616 The square root needs a number that is not negative.
617 This value is not allowed here.
618 The list does not have the right form.
619 The index lies beyond the end of the array.
620 The index lies beyond the end of the word.
621 The index lies beyond the end of the list.
622 A number is needed here.
623 A point, a list of two numbers, is needed here.
624 A list of four items is needed here.
625 There is no such wave file.
626 The text is too long.
627 This name has no chooser.
628 A colour list needs three items.
629 A list of five items is needed here.
630 The array is empty.
631 @
# 3
632 #h has no value
633 @
# 4
634 I don't know how to #h
635 @
# 5
636 #p cannot be carried out
637
638 The system refused a bitmap or a sound.
639 No temporary file name could be made.
640
641 The picture program did not answer.
642 An item editor could not be made.
643 There is no room for the points of the polygon.
644 The picture size could not be changed.
645 This cannot stand here, or an image command lacks its operands.
646 No temporary file for the clipboard could be made.
647 @
# 6
648 #p needs a number from #a to #b, not #c
649 @
# 7
650 Not enough inputs to #p
651
652 A property list has a key without a value.
653 @
# 8
654 A closing parenthesis without an opening one
655 @
# 9
656 Out of memory
657 @
# 10
658 #p needs true or false, not #H
659 @
# 11
660 #h is a reserved name
661 It cannot be defined or edited.
662 It cannot be listed.
663 @
# 12
664 A parenthesis is still open at the end of the line
665 @
# 13
666 #p cannot be used like this
667 @
# 14
668 #p cannot divide by zero
669 @
# 15
670 #p gives no output to #h
671 @
# 16
672 #p cannot be used here
673 Only inside a procedure.
674 Not inside ask or each.
675 Not while a file is being loaded.
676 Not while a file is being loaded.
677 END only closes a definition.
678 Not inside a running instruction list.
679
680 Only inside a loop.
681 @
# 17
682 Too many inputs to #p
683 @
# 18
684 A word cannot have more than 65535 characters
685 @
# 19
686 The text does not begin with a TO line
687 @
# 20
688 #p needs a TEST before it
689 @
# 21
690 No catch takes the tag #h
691 @
# 22
692 Only one expression may stand inside parentheses
693 @
# 23
694 A procedure cannot have more than 255 inputs
695 @
# 24
696 #h is already defined
697 @
# 25
698 Stopped
699 @
# 26
700 #p cannot use the file #h
701
702 It cannot be created or written.
703 The picture cannot be loaded.
704 The picture cannot be saved.
705 It cannot be opened or read.
706 The file does not hold that many phases.
707 @
# 27
708 #h is too large for an integer
709 @
# 28
710 #p met a floating-point error
711 @
# 29
712 #h cannot be edited
713 The item editor could not be opened.
714 A list holding an array cannot be edited as text.
715 The text was cut while printing.
716 The picture could not be written for editing.
717 The word already has a procedure.
718 The word already has a value.
719 The word already has a property list.
720 The variable has no value.
721 The procedure is running.
722 @
# 30
723 There are 4000 turtles already
724 @
# 31
725 There is no turtle named #h
726 @
# 32
727 #p needs a turtle that is told
728 @
# 33 (not in use)
729 @
# 34
730 #h has no property list
731 @
# 35
732 Ask and each cannot be nested more than 31 levels deep
733 @
# 36
734 Text words and arrays cannot be mixed in one word
735 @
# 37
736 The picture size could not be changed
737 @
# 38
738 There is no folder #h
739 @
# 39
740 There are no task files in the task folder
741 @
# 40
742 There are no demonstration projects
743 @
# 41
744 #p cannot go on
745
746
747
748 Saving is switched off.
749
750
751 The picture program could not be started.
752 @
# 42
753 #h is not a valid procedure name
754 @
# 43
755 #h cannot be erased
756 It is a variable without a value.
757 The procedure is running.
758 There is no such procedure.
759 A primitive cannot be erased.
760 @
# 44
761 A closing bracket without an opening one
762 @
# 45 (not in use)
763 @
# 46
764 The text cannot be stored: it is too long, or memory is short
765 @
# 47 (not in use)
766 @
# 48
767 The device reports: #h
768 @

# Error titles by report kind
801 Stopped in #P, line #L
802 "Error in #P, line #L: "
803 Stopped
804 "Error: "
805 "Cannot load: "
806 "Workspace error: "
807 "Picture not saved: "
808 "Procedure not stored: "

# Labels of the input kinds; "@" gives no label
900 @
901 Name:
902 Value:
903 True or false:
904 Number:
905 Position or list:
906 Text or size:
907 Mode:
908 List:
909 File name:
910 Instructions:
911 Folder:
912 Word:
913 Property:
914 @
915 @
916 @

# Dialog buttons and second names of options
3000 Copy && &close
3001 Copy && &paste
3008 formatieren
3009 zeigeturtle
3010 vieleck
3011 maxbildfarbbits
3012 farbbits
3013 palette

# Menus
menu EDIT_MENUD31
  popup &Edit
    item 24325 &Undo\tCtrl+Z
    separator
    item 24320 Cu&t\tCtrl+X
    item 24321 &Copy\tCtrl+C
    item 24322 &Paste\tCtrl+V
    item 24323 &Delete\tDel
    separator
    item 309 Typed &lines...\tCtrl+K
  end
  popup &Search
    item 24326 &Find...
    item 24327 &Replace...
    item 24328 Find &next\tF7
  end
  popup &Options
    item 409 &Colour primitives
    item 410 &Indent automatically
  end
  popup &Window
    item 907 &Accept\tF12
    item 304 &Close\tAlt+F4
    item 920 &Next window\tCtrl+F6
  end
end

menu MEM_MENU31
  popup &Items
    item 901 New &procedure...
    item 902 New &variable...
    item 903 New &list of properties...
    separator
    item 906 &Edit\tF11
    item 904 Show &views
    item 905 &Hide views
    item 912 Hide &all views
    item 907 +grayed &Accept editor\tF12
    separator
    item 900 E&rase\tDel
    item 908 &Bury
    item 909 &Unbury
    item 910 &Show buried
    separator
    item 930 New views &below
    item 931 New views at the &top
    separator
    item 24329 New &workspace
    item 24330 &Merge file...
    separator
    item 304 &Close\tF4
  end
end

menu MAIN_MENU
  popup &File
    item 210 &New
    item 211 &Open project...\tF3
    item 2110 Open project &without starting...\tShift+F3
    item 213 &Save\tF2
    item 212 Save &as...
    separator
    item 200 &Load picture...
    item 201 Save p&icture...
    item 214 &Copy picture
    item 215 &Paste picture
    separator
    item 204 Project &folder...
    separator
    item 800 E&xit\tAlt+X
  end
  popup &Edit
    item 24320 Cu&t\tShift+Del
    item 24321 &Copy\tCtrl+Ins
    item 24322 &Paste\tShift+Ins
    separator
    item 309 Typed &lines...\tCtrl+K
    separator
    item 404 Clear &text
    item 403 Clear &graphics
    item 405 Clear &both
  end
  popup &Window
    item 301 +checked &Split screen\tF6
    item 302 &Graphics only\tF5
    item 303 &Text only\tF7
    separator
    item 304 Show &procedures\tF4
    item 306 Show speed &bar
    item 997 B&utton panel\tF10
    item 305 &Cascade tasks
    item 920 +grayed &Next window\tCtrl+F6
  end
  popup &Turtles
    item 502 &Show turtles\tNum +
    item 501 &Hide turtles\tNum -
    item 506 Show &all turtles\tShift+Num +
    item 505 Hide a&ll turtles\tShift+Num -
  end
  popup &Options
    item 401 &Screen...
    separator
    item 406 &German names
    item 407 Error &dialogs
    item 408 &Help option
    item 409 &Highlighting
    item 410 Auto &indent
    item 411 &Automatic path
    item 412 S&tepping
  end
  popup &Run
    item 503 Run &startup\tCtrl+F9
    item 500 S&top\tF12
    separator
    item 996 &Chooser\tF9
    item 504 C&ommand chooser\tAlt+F9
    separator
    item 995 Open &task...\tF8
    item 998 &Demonstrations...\tF11
  end
  popup &Help
    item 600 &Help\tF1
    separator
    item 650 &About Kestrando...
  end
end

menu RUN_TIME
  popup &Program
    item 500 S&top
    separator
    item 800 E&xit
  end
end

menu EMPTY_MENU
end

menu GRMENU
  item 350 &New turtle here
  item 301 &Split screen
  separator
  item 214 &Copy picture
  item 215 &Paste picture
end

menu GRMENU1
  item 351 Pen &up
  item 352 &Move turtle
  separator
  item 301 &Split screen
end
)TABLE";

}  // namespace kestrando
